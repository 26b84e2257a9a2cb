// FeedImage, FeedLUImage, FeedTexture and FeedTemo in the stand-in host:
// image names from pool items, files (real files in a temporary folder) and
// web addresses, the host-command guard, hiding, defaults, lookups, texture
// command words and texture-matrix cells.
#include <filesystem>
#include <fstream>

#include "output_host.h"

using namespace output_test;

namespace {

class ImageHost : public OutputHost {
protected:
    // Every test starts with a TEXTURE part on container c and a private temporary folder.
    void SetUp() override {
        OutputHost::SetUp();
        h->add_part(c, "TEXTURE");
        // The process id in the folder name keeps concurrently running test processes apart.
        dir = std::filesystem::temp_directory_path() / ("fontis_images_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        OutputHost::TearDown();
        // The folder is removed only after the host fixture has been torn down.
        std::filesystem::remove_all(dir);
    }
    // Dereferenced without a check; this holds because SetUp gave c a texture part.
    const kestra::host::TexturePart& texture() const { return *h->texture(c); }
    std::string imageCommand(Id on, const std::string& location) const {
        // This is the host-command text a file or web address is expected to produce.
        return "0 #" + std::to_string(on) + "*IMAGE SET \"" + location + "\"";
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(ImageHost, PoolNamesFromPrefixFolderAndSuffix) {
    h->add_image("flagsde", 8, 8);
    h->add_image("flags/de", 8, 8);
    h->add_image("flags/de.png", 8, 8);
    struct Case {
        Params params;
        const char* location;
    } const cases[] = {
        {{{"Prefix", "flags"}}, "IMAGE*flagsde"},
        {{{"Prefix", "flags"}, {"isFolder", "1"}}, "IMAGE*flags/de"},
        {{{"Prefix", "flags"}, {"isFolder", "1"}, {"Suffix", ".png"}}, "IMAGE*flags/de.png"},
    };
    for (const Case& k : cases) {
        Id on = h->add_container(scene, "T");
        h->add_part(on, "TEXTURE");
        Params params = k.params;
        params.push_back({"FieldName", "flag"});
        add(on, "FeedImage", params);
        // Redraws are counted before the write, so the check below proves exactly one redraw per
        // new value.
        const int64_t redraws = h->redraws(scene);
        write("flag=de;");
        EXPECT_EQ(h->texture(on)->location, k.location);
        EXPECT_NE(h->texture(on)->image, kNone) << k.location;
        EXPECT_EQ(h->redraws(scene), redraws + 1) << k.location;
        // Each case uses its own container, deleted afterwards, so no case sees another's texture.
        h->delete_container(on);
    }
}

TEST_F(ImageHost, DirectLocationsBlanksAndRebuilds) {
    h->add_image("new_york", 8, 8);
    Id geometry = h->set_geometry(c, "IMAGE");
    // Existence is checked on the name as built, before blanks become underscores.
    add(c, "FeedImage", {{"FieldName", "img"}, {"CheckExist", "0"}});
    set("img", "new york\n\n");
    // The trailing newlines are dropped, the blank becomes an underscore, and "IMAGE*" is
    // prepended.
    EXPECT_EQ(texture().location, "IMAGE*new_york");
    EXPECT_EQ(h->rebuilds(geometry), 1);
    set("img", "BUILT_IN*white");
    // A value that already names a kind, such as BUILT_IN, is used as given.
    EXPECT_EQ(texture().location, "BUILT_IN*white");
    set("img", "IMAGE*new york");
    // A value with the IMAGE kind given still has its blank replaced.
    EXPECT_EQ(texture().location, "IMAGE*new_york");
    // Each of the three values rebuilt the IMAGE geometry once.
    EXPECT_EQ(h->rebuilds(geometry), 3);
}

TEST_F(ImageHost, MissingImagesFallBackToTheDefault) {
    const Id fallback = h->add_image("fallback", 4, 4);
    add(c, "FeedImage", {{"FieldName", "img"}, {"defImage", "fallback"}});
    // The name matches no pool image, so defImage supplies the image.
    write("img=nothere;");
    EXPECT_EQ(texture().image, fallback);
    // A missing file, with the check on, also takes the default.
    set("img", (dir / "missing.png").string());
    EXPECT_EQ(texture().image, fallback);
    // No command is sent for the missing file.
    EXPECT_TRUE(commands().empty());
}

TEST_F(ImageHost, HideOnDefaultHidesWhenNothingWasFound) {
    add(c, "FeedImage", {{"FieldName", "img"}, {"HideOnDef", "1"}});
    h->add_image("here", 4, 4);
    write("img=nothere;");
    // HideOnDef deactivates the container whenever the default path is taken, and a later match
    // shows it again.
    EXPECT_FALSE(h->container(c)->active);
    write("img=here;");
    EXPECT_TRUE(h->container(c)->active);
}

TEST_F(ImageHost, FilesAndWebAddressesGoOutAsImageSetCommands) {
    const std::string file = (dir / "a b.png").string();
    std::ofstream(file) << "png";
    Id f = add(c, "FeedImage", {{"FieldName", "img"}});
    set("img", file + "\n");
    set("img", "http://example.invalid/a.png");
    set("img", "https://example.invalid/b.png");
    // Files and http or https addresses are sent as quoted IMAGE SET commands; the blank in "a
    // b.png" stays, and the trailing newline is dropped.
    EXPECT_EQ(commands(),
              (std::vector<std::string>{imageCommand(c, file), imageCommand(c, "http://example.invalid/a.png"),
                                        imageCommand(c, "https://example.invalid/b.png")}));
    // With the check off a missing file is sent anyway.
    ASSERT_TRUE(h->set_param(f, "CheckExist", "0"));
    // The logs are cleared so that only the next command is compared.
    h->clear_logs();
    set("img", "/no/such/file.png");
    EXPECT_EQ(commands(), std::vector<std::string>{imageCommand(c, "/no/such/file.png")});
}

TEST_F(ImageHost, ValuesThatCouldLeaveTheQuotesAreRefused) {
    add(c, "FeedImage", {{"FieldName", "img"}, {"CheckExist", "0"}});
    testing::internal::CaptureStdout();
    for (const std::string& value :
         {std::string("/x.png\" ; 0 MAIN QUIT \""), std::string("http://a/b\r\n0 #1*GEOM*text SET x"),
          std::string("http://a/b\x01.png"), "/" + std::string(5000, 'a')}) {
        set("img", value);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(commands().empty());
    EXPECT_NE(out.find("FeedImage: "), std::string::npos);
    EXPECT_NE(out.find("the image is not set"), std::string::npos);
}

TEST_F(ImageHost, HideOnEmptyAndNoTexture) {
    h->add_image("de", 4, 4);
    add(c, "FeedImage", {{"FieldName", "img"}, {"HideOnEmp", "1"}});
    set("img", "   ");
    // HideOnEmp treats a value of blanks only as empty and deactivates the container.
    EXPECT_FALSE(h->container(c)->active);
    set("img", "de");
    EXPECT_TRUE(h->container(c)->active);

    Id bare = h->add_container(scene, "Bare");
    add(bare, "FeedImage", {{"FieldName", "img2"}});
    testing::internal::CaptureStdout();
    set("img2", "de");
    // Without a TEXTURE part, the plug-in prints a complaint.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("FeedImage: container has no texture!"), std::string::npos);
}

TEST_F(ImageHost, LookUpMatchesValuesExactly) {
    const Id on = h->add_image("lamp_on", 4, 4);
    add(c, "FeedLUImage",
        {{"FieldName", "state"}, {"Value3", "ON"}, {"Image3", "lamp_on"}, {"Value5", "BAD"}, {"Image5", "nosuch"}});
    for (const char* value : {"on", "ON "}) {
        set("state", value);
        EXPECT_EQ(texture().image, kNone) << value;
    }
    EXPECT_EQ(h->redraws(scene), 0);
    set("state", "ON");
    EXPECT_EQ(texture().image, on);
    EXPECT_EQ(h->redraws(scene), 1);

    testing::internal::CaptureStdout();
    set("state", "BAD");
    Id bare = h->add_container(scene, "Bare");
    add(bare, "FeedLUImage", {{"FieldName", "state2"}, {"Value0", "x"}, {"Image0", "lamp_on"}});
    set("state2", "x");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("FeedLUImage: no such image: nosuch\n"), std::string::npos);
    EXPECT_NE(out.find("FeedLUImage: container has no texture!"), std::string::npos);
    ASSERT_EQ(h->plugin("FeedLUImage")->params.size(), 10u + 40u);
}

TEST_F(ImageHost, TextureWordsCreateAndSetTheTexture) {
    Id bare = h->add_container(scene, "Bare");
    add(bare, "FeedTexture", {{"FieldName", "tex"}});
    set("tex", "POSX 3");
    EXPECT_EQ(h->texture(bare), nullptr);
    h->add_image("a", 4, 4);
    set("tex", "text IMAGE*a mapt 2 ENVT 8448");
    ASSERT_NE(h->texture(bare), nullptr);
    EXPECT_EQ(h->texture(bare)->location, "IMAGE*a");
    EXPECT_EQ(h->texture(bare)->map_type, 2);
    EXPECT_EQ(h->texture(bare)->env_type, 8448);
    EXPECT_EQ(h->redraws(scene), 0);
    EXPECT_NE(h->plugin("FeedTexture")->info.at("info").find("command (in upper or lower case)\t| param values"),
              std::string::npos);
}

TEST_F(ImageHost, EveryTextureCommand) {
    h->add_image("b", 4, 4);
    add(c, "FeedTexture", {{"FieldName", "tex"}});
    set("tex",
        "POSX 1 POSY 2 ROTX 3 ROTY 4 ROTZ 5 SCAX 6 SCAY 7 BLEN 8 EFFV 9 QUAL 3 EFFT 1 WRAP 10496 IMGS 64 32 "
        "DRAW 1 0.5 0.25 COLO 2 SETI IMAGE*b posx nan");
    const kestra::host::TexturePart& t = texture();
    EXPECT_FLOAT_EQ(t.map_pos[1], 2);
    EXPECT_FLOAT_EQ(t.map_rot[0], 3);
    EXPECT_FLOAT_EQ(t.map_rot[1], 4);
    EXPECT_FLOAT_EQ(t.map_rot[2], 5);
    EXPECT_FLOAT_EQ(t.map_scale[0], 6);
    EXPECT_FLOAT_EQ(t.map_scale[1], 7);
    EXPECT_FLOAT_EQ(t.blend, 8);
    EXPECT_FLOAT_EQ(t.effect, 9);
    EXPECT_EQ(t.qual_type, 3);
    EXPECT_EQ(t.effect_type, 1);
    EXPECT_EQ(t.wrap_type, 10496);
    EXPECT_EQ(t.image_size[0], 64);
    EXPECT_EQ(t.image_size[1], 32);
    EXPECT_FLOAT_EQ(t.draw[1], 0.5f);
    EXPECT_FLOAT_EQ(t.draw[2], 0.25f);
    EXPECT_EQ(t.location, "IMAGE*b");
    // The final "posx nan" overrides the earlier POSX 1 with 0.
    EXPECT_FLOAT_EQ(t.map_pos[0], 0);  // "nan" is read as 0
    set("tex", "POSX 7 Mixed 1 POSY 9");
    EXPECT_FLOAT_EQ(texture().map_pos[0], 7);
    // An unknown word stops the parse: POSX 7 applies, but POSY 9 after Mixed does not, so y stays
    // at 2.
    EXPECT_FLOAT_EQ(texture().map_pos[1], 2);
}

TEST_F(ImageHost, TemoShowsOneCellOfTheMatrix) {
    Id f = add(c, "FeedTemo", {{"FieldName", "cell"}, {"matrixWidth", "4"}, {"matrixHeight", "2"}});
    // The map scale is the matrix size, 4 by 2.
    EXPECT_FLOAT_EQ(texture().map_scale[0], 4);
    EXPECT_FLOAT_EQ(texture().map_scale[1], 2);
    struct Case {
        const char* format;
        const char* value;
        float x, y;
    } const cases[] = {
        {"  X Y  ", "1 1", 5, 5},
        {"X", "2", -5, -5},
        {"Y", "1", 15, 5},
        {"  X Y  ", "0 0", 15, -5},
        {"X", "99999999999999999999", 15 - 1000000000.0f, -5},
    };
    // The cases fit x = 15 − 10·X and y = 10·Y − 5, with a coordinate absent from the format taken
    // as 0; e.g. "X" with 2 gives -5, -5.
    for (const Case& k : cases) {
        ASSERT_TRUE(h->set_param(f, "format", k.format));
        set("cell", k.value);
        EXPECT_FLOAT_EQ(texture().map_pos[0], k.x) << k.format << " " << k.value;
        EXPECT_FLOAT_EQ(texture().map_pos[1], k.y) << k.format << " " << k.value;
    }
}

TEST_F(ImageHost, SceneFilesGiveContainersPartsAndThePoolImages) {
    std::string error;
    const std::string json = R"({"scene": "Show/Parts", "images": [ { "name": "scene_img", "width": 3, "height": 2,
        "format": 6407 } ], "containers": [ { "name": "P", "parts": [ "MATERIAL", "TEXTURE" ] } ]})";
    Id loaded = h->load_scene_text(json, &error);
    ASSERT_NE(loaded, kNone) << error;
    Id p = h->find_container(loaded, "P");
    EXPECT_NE(h->material(p), nullptr);
    EXPECT_NE(h->texture(p), nullptr);
    // A container gets exactly the parts the scene lists, so no alpha part appears.
    EXPECT_EQ(h->alpha(p), nullptr);
    // The image lookup runs while p of the loaded scene is entered.
    auto context = h->enter(p, loaded);
    const kestra_id image = _api__get_image_objectid("scene_img");
    ASSERT_NE(h->image(image), nullptr);
    EXPECT_EQ(h->image(image)->format, 6407);
    // Saving the scene writes the parts list back out.
    EXPECT_NE(h->save_scene_text(loaded).find(R"("parts": [)"), std::string::npos);

    for (const char* bad : {R"({"scene": "S", "containers": [ { "name": "P", "parts": [ "GLASS" ] } ]})",
                            R"({"scene": "S", "images": [ { "name": "x", "width": -1 } ]})",
                            R"({"scene": "S", "images": [ { "width": 1 } ]})"}) {
        error.clear();
        // An unknown part, a negative width and an image without a name each make loading fail
        // with a message; the last message names images[0].
        EXPECT_EQ(h->load_scene_text(bad, &error), kNone) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_NE(error.find("images[0]"), std::string::npos) << error;
}
