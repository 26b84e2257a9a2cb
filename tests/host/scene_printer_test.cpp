// The scene printer of kestra-host run: what it prints when it follows the
// host's notes of changes is exactly what a comparison of the whole scene
// every frame prints, whoever makes the change (a plug-in in its block, the
// editor, a command, a host function).
#include <sstream>

#include "host_test_support.h"
#include "kestra/host_api.h"
#include "kestra/scene_printer.h"
#include "kestra/text_written.h"

using namespace host_test;
using kestra::host::ScenePrinter;

namespace {

class ScenePrinterTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        static bool parts_loaded = [] {
            std::string error;
            bool ok = StandIn::get().load_plugin(std::string(FONTIS_PROBE_DIR) + "/HostProbeParts.so", &error);
            if (!ok) ADD_FAILURE() << error;
            return ok;
        }();
        (void)parts_loaded;
        scene = h->create_scene("Show/Printer");
        h->add_function(scene, "HostProbeScene");
        score = h->add_container(scene, "Score");
        h->set_geometry(score, "TEXT");
        probe = h->add_function(score, "HostProbe");
        h->set_param(probe, "LogFrames", "0");
        h->set_param(probe, "Step", "1");
        still = h->add_container(score, "Still");
        logo = h->add_container(scene, "Logo");
        h->add_function(logo, "HostProbeParts");
        const Id shape = h->add_container(scene, "Shape");
        shape_geometry = h->geometry(h->set_geometry(shape, "HostProbeGeom"))->instance;
        intro = h->add_director(scene, "Intro", 0, 50);
        end = h->add_keyframe(h->add_channel(intro, logo, "Fade"), "end", 22, 50, {100});
        h->load(scene);
        h->pin_clock(0, 0);  // a running director's time stays where it started
    }
    void TearDown() override {
        h->unpin_clock();
        HostTest::TearDown();
    }
    Id scene = -1, score = -1, probe = -1, still = -1, logo = -1, shape_geometry = -1, intro = -1, end = -1;
};

// Two printers of one scene, one following the host's notes and one comparing
// the whole scene; each step makes a change and runs a frame.
struct PrinterPair {
    explicit PrinterPair(Id scene) : by_notes(scene, noted, {}), by_comparison(scene, compared, {.compare_all = true}) {
        by_notes.start();
        by_comparison.start();
    }
    template <class Change>
    void step(Change change) {
        change();
        StandIn::get().run_frames(1);
        ++frame;
        by_notes.frame(frame);
        by_comparison.frame(frame);
    }
    // Both printed the same, and that holds each line.
    void expect_printed(std::initializer_list<const char*> lines) const {
        EXPECT_EQ(noted.str(), compared.str());
        for (const char* line : lines)
            EXPECT_NE(noted.str().find(line), std::string::npos) << line << "\n" << noted.str();
    }
    std::ostringstream noted, compared;
    ScenePrinter by_notes, by_comparison;
    long frame = 0;
};

TEST_F(ScenePrinterTest, FollowingChangesPrintsWhatComparingEverythingPrints) {
    PrinterPair printers(scene);
    auto step = [&](auto change) { printers.step(change); };
    step([] {});
    step([] {});  // an idle frame of the parts probe: only its own changes
    step([&] { h->set_param(probe, "Label", "points"); });
    step([&] { h->send_command("#" + std::to_string(score) + "*GEOM*text SET by command"); });
    step([&] { _api__container_set_active(still, 0); });
    step([&] {
        kestra_id position = KESTRA_NO_ID;
        _api__container_get_position(still, &position);
        _api__set_position(position, 1, 2, 3);
    });
    step([&] {
        h->add_part(still, "ALPHA");
        h->add_part(still, "MATERIAL");
    });
    step([&] {
        kestra_id alpha = KESTRA_NO_ID, material = KESTRA_NO_ID;
        _api__container_get_alpha(still, &alpha);
        _api__set_alpha(alpha, 25);
        _api__container_get_material(still, &material);
        _api__set_material_shininess(material, 0.75f);
    });
    step([&] { h->set_param(shape_geometry, "Ratio", "0.25"); });
    step([&] { _api__container_set_name(still, "Quiet"); });
    step([&] { h->add_container(still, "Child"); });
    step([&] { h->delete_function(probe); });
    step([&] { h->delete_container(still); });
    step([] {});
    step([&] { _api__director_start_animation(intro); });
    step([&] { _api__keyframe_float_set(end, 80); });
    step([&] { h->send_command("#" + std::to_string(scene) + "*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET 60"); });
    step([&] { _api__director_stop_animation(intro, 1); });
    step([&] { h->write_shared_memory(h->shared_memory(scene), "score", "3"); });
    step([&] { h->write_shared_memory(h->global_shared_memory(), "score", "4"); });

    printers.expect_printed({
        "[frame 3] Score: HostProbe.Label: \"probe\" -> \"points\"",
        "[frame 4] Score: geometry TEXT.text: ",
        "[frame 5] Score/Still: active: \"1\" -> \"0\"",
        "[frame 6] Score/Still: position: \"0 0 0\" -> \"1 2 3\"",
        "[frame 7] Score/Still: alpha: (new) -> \"100\"",
        "[frame 8] Score/Still: alpha: \"100\" -> \"25\"",
        "[frame 8] Score/Still: material shininess: ",
        "[frame 9] Shape: geometry: HostProbeGeom.Ratio: \"0.5\" -> \"0.25\"",
        "[frame 10] Score/Quiet: active: (new) -> \"0\"",
        "[frame 10] Score/Still: active: \"0\" -> (gone)",
        "[frame 11] Score/Quiet/Child: active: (new) -> \"1\"",
        "[frame 12] Score: HostProbe.Label: \"points\" -> (gone)",
        "[frame 13] Score/Quiet: active: \"0\" -> (gone)",
        "[frame 15] scene: director Intro: \"time 0, stopped\" -> \"time 0, running\"",
        "[frame 16] Logo: channel Fade keyframe $end: \"time 50, value 100\" -> \"time 50, value 80\"",
        "[frame 17] Logo: channel Fade keyframe $end: \"time 50, value 80\" -> \"time 60, value 80\"",
        "[frame 18] scene: director Intro: \"time 0, running\" -> \"time 0, stopped\"",
        "[frame 19] scene shared memory: score: (new) -> \"s:3\"",
        "[frame 20] global shared memory: score: (new) -> \"s:4\"",
    });
}

// A plug-in writes a text parameter in place: through the frame's writer,
// which tells the host, in a buffer of its own, which tells nobody, and
// among more texts told of in one frame than the host keeps.
TEST_F(ScenePrinterTest, TextsAPlugInWritesItselfArePrinted) {
    h->set_param(probe, "Step", "0");  // nothing else changes the probe's container
    PrinterPair printers(scene);
    auto dispatch = [&](char a, char b, char c, char d, const char* data) {
        return [=, this] {
            _api__function_dispatcher(probe, KESTRA_CODE(a, b, c, d), reinterpret_cast<uint64_t>(data), nullptr);
        };
    };
    static char flood[2000];
    printers.step([] {});  // the parts probe makes its parts: a frame that looks at everything
    printers.step(dispatch('W', 'T', 'X', 'T', "in place"));
    printers.step([] {});
    printers.step([&] {
        for (char& c : flood) kestra_parameter_text_written(&c);
        dispatch('W', 'T', 'X', 'T', "flooded")();
    });
    printers.step(dispatch('O', 'W', 'N', 'T', "own"));
    printers.step(dispatch('O', 'W', 'N', 'T', "own again"));
    printers.step([] {});
    printers.step([&] { h->set_param(probe, "Label", "host"); });
    printers.step(dispatch('W', 'T', 'X', 'T', "calm"));

    printers.expect_printed({
        "[frame 2] Score: HostProbe.Label: \"probe\" -> \"in place\"",
        "[frame 4] Score: HostProbe.Label: \"in place\" -> \"flooded\"",
        "[frame 5] Score: HostProbe.Label: \"flooded\" -> \"own\"",
        "[frame 6] Score: HostProbe.Label: \"own\" -> \"own again\"",
        "[frame 8] Score: HostProbe.Label: \"own again\" -> \"host\"",
        "[frame 9] Score: HostProbe.Label: \"host\" -> \"calm\"",
    });
    for (const char* idle : {"[frame 3] Score: HostProbe.Label", "[frame 7] Score: HostProbe.Label"})
        EXPECT_EQ(printers.noted.str().find(idle), std::string::npos) << idle << "\n" << printers.noted.str();
}

// Another container shows the geometry plug-in's geometry too: what the
// plug-in writes into its block itself, in place and in a buffer of its own,
// and what the editor sets, is printed for both containers.
TEST_F(ScenePrinterTest, AGeometryPluginsWritesArePrintedForEveryContainerShowingIt) {
    const Id shape = h->find_container(scene, "Shape");
    const Id mirror = h->add_container(scene, "Mirror");
    PrinterPair printers(scene);
    const Id geometry = h->container(shape)->geometry;
    auto dispatch = [=](const char* code, const char* data) {
        return [=] {
            _api__geom_dispatcher(geometry, KESTRA_CODE(code[0], code[1], code[2], code[3]),
                                  reinterpret_cast<uint64_t>(data), nullptr);
        };
    };
    printers.step([&] { _api__container_set_geometry(mirror, geometry); });
    printers.step([&] { h->set_param(shape_geometry, "Step", "2"); });
    printers.step([] {});  // the plug-in counts in its block
    printers.step(dispatch("WTXT", "in place"));
    printers.step(dispatch("OWNT", "own"));
    printers.step(dispatch("OWNT", "own again"));
    printers.expect_printed({
        "[frame 1] Mirror: geometry: (new) -> \"HostProbeGeom\"",
        "[frame 2] Mirror: geometry: HostProbeGeom.Step: \"0\" -> \"2\"",
        "[frame 3] Mirror: geometry: HostProbeGeom.Count: ",
        "[frame 4] Mirror: geometry: HostProbeGeom.Label: \"probe\" -> \"in place\"",
        "[frame 5] Mirror: geometry: HostProbeGeom.Label: \"in place\" -> \"own\"",
        "[frame 6] Mirror: geometry: HostProbeGeom.Label: \"own\" -> \"own again\"",
    });
}

// More texts told of in one frame than the host keeps, with the plug-in's own
// write before or after the others, and with as many as the host keeps on
// either side of the bound: the write is printed in its frame.
TEST_F(ScenePrinterTest, AWriteAmongMoreTextsThanTheHostKeepsIsPrinted) {
    h->set_param(probe, "Step", "0");
    PrinterPair printers(scene);
    printers.step([] {});
    static char flood[2000];
    struct Case {
        const char* text;
        size_t before, after;  // texts told of before and after the write
    } cases[] = {
        {"after 2000", 2000, 0},  {"before 2000", 0, 2000}, {"after 1023", 1023, 0}, {"after 1024", 1024, 0},
        {"before 1023", 0, 1023}, {"before 1024", 0, 1024}, {"around", 1000, 1000},
    };
    std::vector<std::string> expected;
    std::string last = "probe";
    for (const Case& c : cases) {
        printers.step([&] {
            for (size_t i = 0; i < c.before; ++i) kestra_parameter_text_written(&flood[i]);
            _api__function_dispatcher(probe, KESTRA_CODE('W', 'T', 'X', 'T'), reinterpret_cast<uint64_t>(c.text),
                                      nullptr);
            for (size_t i = 0; i < c.after; ++i) kestra_parameter_text_written(&flood[i]);
        });
        expected.push_back("[frame " + std::to_string(printers.frame) + "] Score: HostProbe.Label: \"" + last +
                           "\" -> \"" + c.text + "\"\n");
        last = c.text;
    }
    EXPECT_EQ(printers.noted.str(), printers.compared.str());
    for (const std::string& line : expected)
        EXPECT_NE(printers.noted.str().find(line), std::string::npos) << line << printers.noted.str();
}

TEST_F(ScenePrinterTest, TheListingAtFrameZeroIsTheScenesListing) {
    std::ostringstream out, quiet;
    ScenePrinter all(scene, out, {});
    all.start();
    ScenePrinter changes(scene, quiet, {.changes_only = true});
    changes.start();
    std::string expected;
    for (const auto& [key, value] : h->listing(scene))
        expected += "[frame 0] " + key + ": " + kestra::host::quoted_text(value) + "\n";
    EXPECT_EQ(out.str().substr(0, expected.size()), expected);
    EXPECT_EQ(quiet.str().find("[frame 0] Score: active"), std::string::npos) << quiet.str();
    // The ids host commands address the scene and its containers by.
    EXPECT_EQ(h->listing(scene).at("scene: id"), "#" + std::to_string(scene));
    EXPECT_EQ(h->listing(scene).at("Score/Still: id"), "#" + std::to_string(still));
    EXPECT_EQ(kestra::host::quoted_text("a\"b\nc"), "\"a\\\"b\\nc\"");
}

}  // namespace
