// FeedMaterialTable and FeedMaterialIndex in the stand-in host: registration,
// the published id, *.fmx files in a temporary folder, parameter edits,
// per-scene tables, entries applied to materials and stored scenes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "FeedMaterialTableParams.h"
#include "fontis_shared/MaterialTable.h"
#include "output_host.h"

using namespace output_test;

namespace {

// Each test gets its own folder, named by process id and removed only after the host has torn
// down.
class MaterialTableHost : public OutputHost {
protected:
    void SetUp() override {
        OutputHost::SetUp();
        dir = std::filesystem::temp_directory_path() / ("fontis_fmx_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        OutputHost::TearDown();
        std::filesystem::remove_all(dir);
    }
    // A table plug-in on the scene, started as the host starts it (the first
    // frame). Per scene by default, so that every test has a fresh table.
    Id makeTable(Id on, Params params, bool perScene = true) {
        // LocalTable is put first in the parameter list. After one frame, the table and its
        // published id exist when makeTable returns.
        if (perScene) params.insert(params.begin(), {"LocalTable", "1"});
        Id f = add(on, "FeedMaterialTable", params);
        h->run_frames(1);
        return f;
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string data(Id table) const { return h->param(table, "data").value_or("<none>"); }
    // Line n of the stored table text.
    std::string line(Id table, int n) const {
        const std::string text = data(table);
        std::size_t at = 0;
        // Counting from 0, each step skips past one line feed; the line runs to the next line feed
        // or the end of the text.
        for (int i = 0; i < n && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
        return text.substr(at, text.find('\n', at) - at);
    }
    std::filesystem::path dir;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(MaterialTableHost, RegistersAsASceneFunctionWithItsParameters) {
    const kestra::host::PluginClass* cls = h->plugin("FeedMaterialTable");
    ASSERT_NE(cls, nullptr);
    // Type, folder and total are compared exactly as the host records them.
    EXPECT_EQ(cls->type, 4);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_EQ(cls->registered_total, 256);
    // The three inner spaces are part of the expected label.
    EXPECT_EQ(cls->find("save")->label, "Save Table to   File");
    EXPECT_EQ(cls->find("filename")->pattern, "*.fmx");
    EXPECT_EQ(cls->find("filename")->text_default, "MaterialTable.fmx");
    EXPECT_EQ(cls->find("index")->int_max, 255);
    EXPECT_TRUE(cls->find("data")->hidden);
    // The save button and the hidden data text keep the fixed parameter numbers 11 and 24.
    EXPECT_EQ(cls->find("save")->number, 11);
    EXPECT_EQ(cls->find("data")->number, 24);
    const kestra::host::PluginClass* index = h->plugin("FeedMaterialIndex");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->type, 2);
    EXPECT_EQ(index->find("offset")->label, "Table Offset");
}

TEST_F(MaterialTableHost, PublishesAnOpaqueIdAndStoresTheTableText) {
    Id table = makeTable(scene, {}, false);
    ASSERT_TRUE(h->set_param(table, "shininess", "0.2"));  // stores the text
    const std::string id = value("MatTablePointer");
    // Only the form is checked: 16 capital hex digits, never a particular value.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{16}"))) << "[" << id << "]";
    EXPECT_EQ(line(table, 0), "0  1 ff ffffffff 7f7f7fff ff 1 0.2");
    EXPECT_EQ(line(table, 255), "255  1 ff ffffffff 7f7f7fff ff 1 0.2");
    // Showing entry 0: the colours with the ambient alpha.
    EXPECT_EQ(h->param(table, "ambient"), "0xFF000000");
    EXPECT_EQ(h->param(table, "diffuse"), "0xFFFFFFFF");
    EXPECT_EQ(h->param(table, "specular"), "0xFF7F7F7F");
}

TEST_F(MaterialTableHost, SavesAFreshTableByteExact) {
    Id table = makeTable(scene, {{"filename", path("fresh.fmx")}});
    ASSERT_TRUE(h->press_button(table, "save"));
    const std::string file = readFile(path("fresh.fmx"));
    // The save equals materialTableFile of a default table, CRLF line ends and final NUL included.
    EXPECT_EQ(file, fontis::materialTableFile(fontis::MaterialTable{}));
    EXPECT_EQ(file.substr(0, 36), "0  1 ff ffffffff 7f7f7fff ff 1 0.2\r\n");
    EXPECT_EQ(file.back(), '\0');
}

// Saving replaces what is at the path, but never writes through a symbolic
// link planted there: the link's target keeps its contents.
TEST_F(MaterialTableHost, SavingReplacesAFileButNeverFollowsASymbolicLink) {
    // A regular file already at the path is overwritten whole.
    std::ofstream(path("old.fmx")) << "old";
    Id table = makeTable(scene, {{"filename", path("old.fmx")}});
    ASSERT_TRUE(h->press_button(table, "save"));
    EXPECT_EQ(readFile(path("old.fmx")), fontis::materialTableFile(fontis::MaterialTable{}));

    std::ofstream(path("victim.txt")) << "keep";
    // The link points at victim.txt; saving to linked.fmx must neither write its target nor
    // replace the link.
    std::filesystem::create_symlink(path("victim.txt"), path("linked.fmx"));
    ASSERT_TRUE(h->set_param(table, "filename", path("linked.fmx")));
    // The refusal shows up only on stdout, so stdout is captured around the button press.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(h->press_button(table, "save"));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(path("victim.txt")), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(path("linked.fmx")));
    EXPECT_NE(console.find("FeedMaterialTable: cannot write \"" + path("linked.fmx") + "\": it is a symbolic link"),
              std::string::npos)
        << console;
    // Nothing is left behind beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);
}

TEST_F(MaterialTableHost, LoadingAPartialFileChangesOnlyItsEntries) {
    {
        std::ofstream out(path("seven.fmx"), std::ios::binary);
        // A single entry with CRLF and no NUL is enough to load.
        out << "7  0 ff0000ff 00ff00ff 0000ffff 10203040 42 0.75\r\n";
    }
    Id table = makeTable(scene, {{"filename", path("seven.fmx")}, {"index", "7"}});
    ASSERT_TRUE(h->press_button(table, "load"));
    // Words come back without leading zeros: 00ff00ff prints as ff00ff and 0000ffff as ffff.
    EXPECT_EQ(line(table, 7), "7  0 ff0000ff ff00ff ffff 10203040 42 0.75");
    EXPECT_EQ(line(table, 6), "6  1 ff ffffffff 7f7f7fff ff 1 0.2");
    EXPECT_EQ(line(table, 8), "8  1 ff ffffffff 7f7f7fff ff 1 0.2");
    // With index 7 chosen, the shown parameters follow the loaded entry.
    EXPECT_EQ(h->param(table, "enlighted"), "0");
    EXPECT_EQ(h->param(table, "shininess"), "0.75");

    // A file that cannot be read changes nothing and says so.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(h->set_param(table, "filename", path("missing.fmx")));
    const std::string before = data(table);
    ASSERT_TRUE(h->press_button(table, "load"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("FeedMaterialTable: cannot read"), std::string::npos);
    // The stored text is compared whole, so no entry changed.
    EXPECT_EQ(data(table), before);
}

TEST_F(MaterialTableHost, ColourEditsSetTheEntryAlphaAndTheAmbientAlpha) {
    Id table = makeTable(scene, {{"index", "3"}});
    ASSERT_TRUE(h->set_param(table, "diffuse", "0x800000FF"));  // red, alpha byte 128
    // The edited word's top byte 0x80 becomes the entry's alpha, 128/255 times 100 = 50.1961. It
    // also becomes the ambient's alpha byte, so 0xFF000000 turns into 0x80000000 and prints as 80.
    EXPECT_EQ(line(table, 3), "3  1 80 ff000080 7f7f7fff ff 50.1961 0.2");
    ASSERT_TRUE(h->set_param(table, "shininess", "0.5"));
    ASSERT_TRUE(h->set_param(table, "enlighted", "0"));
    EXPECT_EQ(line(table, 3), "3  0 80 ff000080 7f7f7fff ff 50.1961 0.5");
    // Entry 2 stays fresh, so edits reach only the chosen index.
    EXPECT_EQ(line(table, 2), "2  1 ff ffffffff 7f7f7fff ff 1 0.2");
}

TEST_F(MaterialTableHost, CopiesAnEntryFromAContainersMaterial) {
    Id source = h->add_container(scene, "Source");
    h->add_part(source, "MATERIAL");
    {
        auto context = h->enter(source, scene);
        kestra_id m = KESTRA_NO_ID;
        ASSERT_TRUE(_api__container_get_material(source, &m));
        _api__set_material_diffuse(m, 0x11223344u);
        _api__set_material_alpha(m, 25);
        _api__set_material_enlighted(m, 0);
    }
    Id table = makeTable(scene, {{"index", "4"}, {"container", "Source"}});
    // Starting the table with Source named copies its material into entry 4: diffuse as the host
    // word 11223344, alpha 25 and enlighted 0.
    EXPECT_EQ(line(table, 4), "4  0 ff 11223344 7f7f7fff ff 25 0.2");
}

TEST_F(MaterialTableHost, IndexAppliesEntriesByValuePlusOffsetInRange) {
    Id table = makeTable(scene, {{"index", "7"}, {"specular", "0xFF0000FF"}, {"shininess", "0.9"}});
    h->add_part(c, "MATERIAL");
    add(c, "FeedMaterialIndex", {{"FieldName", "mat"}, {"offset", "10"}});
    // The index is the value plus the offset, 250 + 10 = 260. That is past 255, so nothing is
    // applied and specular keeps the host's 0x7F7F7FFF.
    write("mat=250;");  // 260: out of range
    EXPECT_EQ(h->material(c)->specular, 0x7F7F7FFFu);
    // -3 + 10 = 7 picks the edited entry.
    write("mat=-3;");
    const kestra::host::MaterialPart* m = h->material(c);
    EXPECT_EQ(m->specular, 0xFF0000FFu);  // red, host byte order
    // Entry words are applied byte-reversed: ambient 0xFF000000 arrives as 0x000000FF, while
    // 0xFF0000FF reads the same either way.
    EXPECT_EQ(m->ambient, 0x000000FFu);
    EXPECT_FLOAT_EQ(m->alpha, 100.0f);  // the colour edit set the alpha from its byte
    EXPECT_FLOAT_EQ(m->shininess, 0.9f);
    write("mat=99999999999999999999;");
    // The 20-digit value applies nothing. None of the writes here, not even the one applying entry
    // 7, counted a redraw.
    EXPECT_EQ(h->redraws(scene), 0);
    (void)table;
}

TEST_F(MaterialTableHost, AFreshEntryKeepsTheStoredAlphaOfOne) {
    makeTable(scene, {});
    h->add_part(c, "MATERIAL");
    add(c, "FeedMaterialIndex", {{"FieldName", "mat"}});
    write("mat=12;");
    // A fresh entry's stored alpha 1 is applied as it is, giving 1 rather than 100.
    EXPECT_FLOAT_EQ(h->material(c)->alpha, 1.0f);
}

TEST_F(MaterialTableHost, AForgedIdFindsNoTable) {
    makeTable(scene, {{"specular", "0xFF0000FF"}});
    h->add_part(c, "MATERIAL");
    add(c, "FeedMaterialIndex", {{"FieldName", "mat"}});
    // The per-scene variable gets a 16-digit id no table published, so the index plug-in finds no
    // table and leaves the material.
    write("MatTablePointer_" + std::to_string(scene) + "=00007FFFDEADBEEF;");
    write("mat=0;");
    EXPECT_EQ(h->material(c)->specular, 0x7F7F7FFFu);  // untouched

    // A table plug-in finding a forged id makes a table of its own.
    write("MatTablePointer=00007FFFDEADBEEF;");
    testing::internal::CaptureStdout();
    Id other = h->create_scene("Show/Other");
    makeTable(other, {}, false);
    // A new table plug-in meeting that id under the shared name says so and publishes an id of its
    // own.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("names no material table"), std::string::npos);
    EXPECT_NE(value("MatTablePointer"), "00007FFFDEADBEEF");
}

TEST_F(MaterialTableHost, PerSceneTablesAreSeparate) {
    Id second = h->create_scene("Show/Second");
    Id t1 = makeTable(scene, {{"index", "1"}});
    Id t2 = makeTable(second, {{"index", "1"}});
    ASSERT_TRUE(h->set_param(t1, "enlighted", "0"));
    // Per-scene ids are published as MatTablePointer_ plus the scene id, each in its own scene.
    const std::string v1 = valueIn(scene, "MatTablePointer_" + std::to_string(scene));
    const std::string v2 = valueIn(second, "MatTablePointer_" + std::to_string(second));
    EXPECT_TRUE(std::regex_match(v1, std::regex("[0-9A-F]{16}"))) << v1;
    EXPECT_TRUE(std::regex_match(v2, std::regex("[0-9A-F]{16}"))) << v2;
    EXPECT_NE(v1, v2);
    EXPECT_EQ(line(t1, 1).substr(0, 4), "1  0");
    // Turning off enlighted for entry 1 through the first table leaves the second table's entry 1
    // at 1.
    EXPECT_EQ(line(t2, 1).substr(0, 4), "1  1");

    // The index plug-in of each scene reads its own scene's table.
    Id c2 = h->add_container(second, "C2");
    h->add_part(c, "MATERIAL");
    h->add_part(c2, "MATERIAL");
    add(c, "FeedMaterialIndex", {{"FieldName", "mat"}});
    add(c2, "FeedMaterialIndex", {{"FieldName", "mat"}});
    // The second argument names the scene whose field is written, so each index plug-in reads its
    // own scene's table.
    write("mat=1;", scene);
    write("mat=1;", second);
    EXPECT_EQ(h->material(c)->enlighted, 0);
    EXPECT_EQ(h->material(c2)->enlighted, 1);
}

TEST_F(MaterialTableHost, AStoredSceneReloadsItsTable) {
    Id table = makeTable(scene, {{"index", "5"}, {"emission", "0xFF00FF00"}});
    // Kept from before unloading, to compare with what the reloaded plug-in holds.
    const std::string stored = data(table);
    const std::string text = h->save_scene_text(scene);
    h->unload_scene(scene);
    std::string error;
    // scene now names the reloaded scene.
    scene = h->load_scene_text(text, &error);
    ASSERT_NE(scene, kNone) << error << "\n" << text.substr(0, 600);
    Id again = h->function(scene, "FeedMaterialTable");
    EXPECT_EQ(data(again), stored);
    // The emission edit 0xFF00FF00 is stored byte-reversed as ff00ff, and its top byte FF sets
    // alpha 100.
    EXPECT_EQ(line(again, 5), "5  1 ff ffffffff 7f7f7fff ff00ff 100 0.2");
    Id c3 = h->add_container(scene, "C3");
    h->add_part(c3, "MATERIAL");
    add(c3, "FeedMaterialIndex", {{"FieldName", "mat"}});
    write("mat=5;");
    // Applied to a material, the entry word is reversed again into 0x00FF00FF.
    EXPECT_EQ(h->material(c3)->emission, 0x00FF00FFu);
}

TEST_F(MaterialTableHost, AutoLoadReadsTheFileWhenTheSceneLoads) {
    {
        std::ofstream out(path("auto.fmx"), std::ios::binary);
        out << "2  0 ff ff ff ff 33 0.1\r\n";
    }
    std::string error;
    const std::string json = R"({"scene": "Show/Auto", "functions": [ { "plugin": "FeedMaterialTable", "params": )"
                             R"({ "AutoLoad": true, "filename": ")" +
                             path("auto.fmx") + R"(" } } ]})";
    // No frame is run here, so loading the scene text alone has to read the file.
    Id loaded = h->load_scene_text(json, &error);
    ASSERT_NE(loaded, kNone) << error;
    EXPECT_EQ(line(h->function(loaded, "FeedMaterialTable"), 2), "2  0 ff ff ff ff 33 0.1");
}

TEST_F(MaterialTableHost, WithoutPerSceneTablesAllScenesShareOne) {
    Id second = h->create_scene("Show/Shared");
    Id t1 = makeTable(scene, {{"index", "9"}}, false);
    // LocalTable is off in both scenes, so both plug-ins use one table.
    makeTable(second, {}, false);
    ASSERT_TRUE(h->set_param(t1, "enlighted", "0"));
    Id c2 = h->add_container(second, "C2");
    h->add_part(c2, "MATERIAL");
    add(c2, "FeedMaterialIndex", {{"FieldName", "mat"}});
    write("mat=9;", second);
    // The index plug-in in the second scene sees the edit made through the first scene's plug-in.
    EXPECT_EQ(h->material(c2)->enlighted, 0);
    ASSERT_TRUE(h->set_param(t1, "enlighted", "1"));  // leaves the shared table as it was
}
