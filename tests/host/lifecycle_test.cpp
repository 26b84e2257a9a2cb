// The host's order of calls: creation, scene load, frames, parameter changes,
// push buttons, deletion, and input events.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host_test_support.h"
#include "kestra/host_api.h"

using namespace host_test;

namespace {

constexpr const char* kScene = R"({
  "scene": "Show/Order",
  "functions": [ { "plugin": "HostProbeScene", "params": { "Count": 7 } } ],
  "containers": [
    { "name": "A",
      "geometry": { "type": "HostProbeGeom", "params": { "Count": "7" } },
      "functions": [ { "plugin": "HostProbe", "params": { "Count": "7", "Label": "a" } },
                     { "plugin": "HostProbeB", "params": { "Count": "7" } } ],
      "children": [ { "name": "B", "functions": [ { "plugin": "HostProbe", "params": { "Count": "7" } } ] } ] },
    { "name": "C", "functions": [ { "plugin": "HostProbe", "params": { "Count": "7" } } ] }
  ] })";

class LifecycleTest : public HostTest {
protected:
    Id load() {
        std::string error;
        Id scene = h->load_scene_text(kScene, &error);
        EXPECT_NE(scene, kestra::host::kNone) << error;
        a = h->find_container(scene, "A");
        b = h->find_container(scene, "A/B");
        c = h->find_container(scene, "C");
        sf = h->function(scene, "HostProbeScene");
        fa = h->function(a, "HostProbe");
        fb = h->function(a, "HostProbeB");
        fab = h->function(b, "HostProbe");
        fc = h->function(c, "HostProbe");
        geom = h->geometry(h->container(a)->geometry)->instance;
        return scene;
    }
    Id a = 0, b = 0, c = 0, sf = 0, fa = 0, fb = 0, fab = 0, fc = 0, geom = 0;
};

TEST_F(LifecycleTest, NewInstanceGetsDefaultsBeforeInitFunction) {
    Id scene = h->create_scene("S");
    Id cont = h->add_container(scene, "A");
    Id f = h->add_function(cont, "HostProbe");
    EXPECT_EQ(
        lines(),
        (std::vector<std::string>{probe_line("HostProbe", "INIT_FUNCTION", f, cont, scene, "count=3 label=probe")}));
    const auto* block = static_cast<const unsigned char*>(h->block(f));
    int32_t count;
    float ratio;
    uint32_t tint;
    std::memcpy(&count, block + 0, 4);
    std::memcpy(&ratio, block + 16, 4);
    std::memcpy(&tint, block + 48, 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ratio, 0.5f);
    EXPECT_EQ(tint, 0xFFFFFFFFu);
    EXPECT_STREQ(*reinterpret_cast<char* const*>(block + 8), "probe");
    EXPECT_STREQ(*reinterpret_cast<char* const*>(block + 56), "hello");
    EXPECT_STREQ(*reinterpret_cast<char* const*>(block + 80), "a.txt");
    for (int i = 24; i < 36; ++i) EXPECT_EQ(block[i], 0) << "user data byte " << i;
    EXPECT_EQ(h->add_function(cont, "HostProbe"), f);  // one function per plug-in name
}

// INIT_FUNCTION with defaults, stored values, LOAD for all, AFTER_LOAD for all.
TEST_F(LifecycleTest, SceneLoadOrder) {
    Id s = load();
    const std::string c7 = "count=7 label=probe";
    std::vector<std::string> expected = {
        probe_line("HostProbeScene", "INIT_FUNCTION", sf, -1, s, "count=3 label=probe"),
        probe_line("HostProbeGeom", "INIT_FUNCTION", geom, a, s, "count=3 label=probe"),
        probe_line("HostProbe", "INIT_FUNCTION", fa, a, s, "count=3 label=probe"),
        probe_line("HostProbeB", "INIT_FUNCTION", fb, a, s, "count=3 label=probe"),
        probe_line("HostProbe", "INIT_FUNCTION", fab, b, s, "count=3 label=probe"),
        probe_line("HostProbe", "INIT_FUNCTION", fc, c, s, "count=3 label=probe"),
        probe_line("HostProbeScene", "LOAD", sf, -1, s, c7),
        probe_line("HostProbeGeom", "LOAD", geom, a, s, c7),
        probe_line("HostProbe", "LOAD", fa, a, s, "count=7 label=a"),
        probe_line("HostProbeB", "LOAD", fb, a, s, c7),
        probe_line("HostProbe", "LOAD", fab, b, s, c7),
        probe_line("HostProbe", "LOAD", fc, c, s, c7),
        probe_line("HostProbeScene", "AFTER_LOAD", sf, -1, s),
        probe_line("HostProbeGeom", "AFTER_LOAD", geom, a, s),
        probe_line("HostProbe", "AFTER_LOAD", fa, a, s),
        probe_line("HostProbeB", "AFTER_LOAD", fb, a, s),
        probe_line("HostProbe", "AFTER_LOAD", fab, b, s),
        probe_line("HostProbe", "AFTER_LOAD", fc, c, s),
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(LifecycleTest, FramesRunSceneFunctionsThenContainersInPreOrder) {
    Id s = load();
    h->clear_console();
    _api__function_set_active(fb, 0);  // inactive functions are skipped
    h->run_frames(2);
    std::vector<std::string> one = {
        probe_line("HostProbeScene", "EXEC_PER_FIELD", sf, -1, s),
        probe_line("HostProbeGeom", "EXEC_PER_FIELD", geom, a, s),
        probe_line("HostProbe", "EXEC_PER_FIELD", fa, a, s),
        probe_line("HostProbe", "EXEC_PER_FIELD", fab, b, s),
        probe_line("HostProbe", "EXEC_PER_FIELD", fc, c, s),
    };
    std::vector<std::string> two = one;
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(lines(), two);
    EXPECT_EQ(h->instances(s), (std::vector<Id>{sf, geom, fa, fb, fab, fc}));
}

TEST_F(LifecycleTest, EditorChangesRaiseChangedWithTheParameterNumber) {
    load();
    h->clear_console();
    struct Row {
        const char* name;
        const char* value;
        int number;
        const char* stored;
    };
    const Row rows[] = {
        {"Count", "5000", 1, "1000"},  // clamped to the limits
        {"Label", "hello", 2, "hello"}, {"Ratio", "0.25", 3, "0.25"},
        {"LogFrames", "false", 4, "0"}, {"Mode", "C", 6, "2"},  // an entry label or its index
        {"Target", "#5", 8, "#5"},      {"Tint", "0x11223344", 9, "0x11223344"},
        {"Choice", "1", 11, "1"},       {"Step", "-3", 14, "-3"},
        {"Secret", "abc", 15, "abc"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        h->clear_console();
        std::string error;
        ASSERT_TRUE(h->set_param(fa, r.name, r.value, &error)) << error;
        EXPECT_EQ(lines(), (std::vector<std::string>{probe_line("HostProbe", "CHANGED", fa, a, h->container(a)->scene,
                                                                "n=" + std::to_string(r.number))}));
        EXPECT_EQ(h->param(fa, r.name), r.stored);
    }
}

TEST_F(LifecycleTest, BadEditorValuesChangeNothing) {
    load();
    h->clear_console();
    // A radio keeps an index past its list; a list does not.
    const char* bad[][2] = {{"Count", "seven"}, {"Ratio", "1e999"},     {"Mode", "D"}, {"Mode", "-1"},
                            {"Choice", "2"},    {"LogFrames", "maybe"}, {"Fire", "1"}, {"Nope", "1"}};
    for (auto& row : bad) {
        std::string error;
        EXPECT_FALSE(h->set_param(fa, row[0], row[1], &error)) << row[0];
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(h->param(fa, "Count"), "7");
    EXPECT_EQ(h->param(fa, "Mode"), "1");
}

TEST_F(LifecycleTest, LongTextsAreCutToTheMaximumLength) {
    load();
    ASSERT_TRUE(h->set_param(fa, "Label", std::string(100, 'x')));
    EXPECT_EQ(h->param(fa, "Label"), std::string(40, 'x'));
    ASSERT_TRUE(h->set_param(fa, "Notes", std::string(70000, 'n')));
    EXPECT_EQ(h->param(fa, "Notes")->size(), 65535u);
}

TEST_F(LifecycleTest, PushButtonsRunTheirAction) {
    Id s = load();
    h->clear_console();
    EXPECT_TRUE(h->press_button(fa, "Fire"));
    EXPECT_FALSE(h->press_button(fa, "Count"));
    h->new_geom(geom, 4);
    EXPECT_EQ(lines(), (std::vector<std::string>{probe_line("HostProbe", "EXEC_ACTION", fa, a, s, "action=5"),
                                                 probe_line("HostProbeGeom", "NEW_GEOM", geom, a, s, "n=4")}));
}

TEST_F(LifecycleTest, GuiStatusCallsAreRecordedPerInstance) {
    load();
    h->gui_status(fa);
    ASSERT_EQ(h->gui().size(), 2u);
    EXPECT_EQ(h->gui()[0].instance, fa);
    EXPECT_EQ(h->gui()[0].call, "evSendGuiParameterShow");
    EXPECT_EQ(h->gui()[0].name, "Secret");
    EXPECT_EQ(h->gui()[0].value, 0);
    EXPECT_EQ(h->gui()[1].call, "evSendGuiRefresh");
}

TEST_F(LifecycleTest, DeletionCleansUpAndIdsAreNeverReused) {
    Id s = load();
    h->clear_console();
    Id highest = fc;
    h->delete_container(a);
    EXPECT_EQ(lines("HostProbe"), (std::vector<std::string>{
                                      probe_line("HostProbe", "CLEANUP", fab, b, s),
                                      probe_line("HostProbe", "CLEANUP", fa, a, s),
                                      probe_line("HostProbeB", "CLEANUP", fb, a, s),
                                      probe_line("HostProbeGeom", "CLEANUP", geom, a, s),
                                  }));
    for (Id gone : {a, b, fa, fb, fab, geom}) EXPECT_FALSE(h->valid(gone)) << gone;
    EXPECT_EQ(_api__object_valid(a), 0);
    EXPECT_TRUE(h->valid(c));
    Id again = h->add_container(s, "A");
    EXPECT_GT(again, highest);
    EXPECT_EQ(h->instances(s), (std::vector<Id>{sf, fc}));
}

// A plug-in that deletes itself from its own callback is cleaned up after the
// callback returns; another instance at once.
TEST_F(LifecycleTest, DeletionFromInsideACallback) {
    Id s = load();
    h->clear_console();
    h->dispatch(fa, KESTRA_CODE('D', 'E', 'L', 'F'), reinterpret_cast<uint64_t>("HostProbeB"));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           probe_line("HostProbe", "DISPATCHER", fa, a, s, "code=DELF"),
                           probe_line("HostProbeB", "CLEANUP", fb, a, s),
                           probe_line("HostProbe", "DELETED", fa, a, s, "result=1"),
                       }));
    h->clear_console();
    h->dispatch(fa, KESTRA_CODE('D', 'E', 'L', 'F'), reinterpret_cast<uint64_t>("HostProbe"));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           probe_line("HostProbe", "DISPATCHER", fa, a, s, "code=DELF"),
                           probe_line("HostProbe", "DELETED", fa, a, s, "result=1"),
                           probe_line("HostProbe", "CLEANUP", fa, a, s),
                       }));
    EXPECT_FALSE(h->valid(fa));
    EXPECT_EQ(h->function(a, "HostProbe"), kestra::host::kNone);
    h->run_frames(1);  // the frame loop skips what is gone
}

// Scene functions are found or created by name, also from inside a callback;
// a name no module registered gives an inert placeholder.
TEST_F(LifecycleTest, SceneFunctionsOnDemand) {
    Id s = h->create_scene("S");
    Id cont = h->add_container(s, "A");
    Id f = h->add_function(cont, "HostProbe");
    h->clear_console();
    Id created = Id(h->dispatch(f, KESTRA_CODE('C', 'R', 'S', 'F'), reinterpret_cast<uint64_t>("HostProbeScene")));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           probe_line("HostProbe", "DISPATCHER", f, cont, s, "code=CRSF"),
                           probe_line("HostProbeScene", "INIT_FUNCTION", created, -1, s, "count=3 label=probe"),
                           probe_line("HostProbe", "CREATED", f, cont, s, "id=" + std::to_string(created)),
                       }));
    EXPECT_EQ(h->dispatch(f, KESTRA_CODE('C', 'R', 'S', 'F'), reinterpret_cast<uint64_t>("HostProbeScene")), created);

    Id placeholder = Id(h->dispatch(f, KESTRA_CODE('C', 'R', 'S', 'F'), reinterpret_cast<uint64_t>("Fontis")));
    ASSERT_TRUE(h->valid(placeholder));
    kestra_id found = 0;
    EXPECT_EQ(_api__get_scene_function(s, &found, "Fontis"), 1);
    EXPECT_EQ(found, placeholder);
    void* block = nullptr;
    ASSERT_EQ(_api__get_function_dataptr(placeholder, &block), 1);
    EXPECT_EQ(*static_cast<int32_t*>(block), 0);  // no "Magic"
    uint64_t reply = 77;
    EXPECT_EQ(_api__function_dispatcher(placeholder, KESTRA_CODE('U', 'D', 'A', 'T'), 0, &reply), 0);
    EXPECT_EQ(reply, 77u);
    EXPECT_EQ(h->instances(s), (std::vector<Id>{created, placeholder, f}));
}

TEST_F(LifecycleTest, InputEventsReachEveryInstanceWithTheEntryPoint) {
    Id s = h->create_scene("S");
    Id cont = h->add_container(s, "A");
    Id f = h->add_function(cont, "HostProbe");
    Id g = h->add_function(s, "HostProbeScene");
    h->set_window_size(800, 600);
    h->set_mouse(10, 100);
    h->set_key(16, true);
    h->clear_console();
    EXPECT_EQ(h->mouse_event(1, 1, 1), 2);
    EXPECT_EQ(h->key_event(1, 65), 0);
    h->touch_hit(f);
    h->set_key(16, false);
    const std::string m = "window=0 kind=1 pressed=1 button=1 x=10 y=500";
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           probe_line("HostProbeScene", "MOUSE", g, -1, s, m),
                           probe_line("HostProbe", "MOUSE", f, cont, s, m),
                           probe_line("HostProbeScene", "KEY", g, -1, s, "pressed=1 key=65 shift=1"),
                           probe_line("HostProbe", "KEY", f, cont, s, "pressed=1 key=65 shift=1"),
                           probe_line("HostProbe", "MT_HIT", f, cont, s),
                       }));
    h->set_window_size(1920, 1080);
}

}  // namespace
