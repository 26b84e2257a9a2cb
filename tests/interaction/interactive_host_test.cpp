// The real FeedInteractive in the stand-in host: the picking service, the
// click and mouse-down actions with their modes, key actions with modifiers,
// the dispatcher codes and the off-air case.
#include <cstdint>
#include <map>
#include <string>

#include "FeedInteractiveParams.h"
#include "fontis/FieldLookup.h"
#include "interaction_host.h"

namespace interaction_test {
namespace {

// Packs four characters into the low 32 bits, first character highest: in code('D','R','O','P'),
// 'D' fills bits 24–31 and 'P' bits 0–7. The uint8_t cast keeps a negative char from
// sign-extending into the upper bits.
constexpr std::uint64_t code(char a, char b, char c, char d) {
    return (std::uint64_t(std::uint8_t(a)) << 24) | (std::uint64_t(std::uint8_t(b)) << 16) |
           (std::uint64_t(std::uint8_t(c)) << 8) | std::uint64_t(std::uint8_t(d));
}

// dispatch gets this record's address as a plain integer, and the tests read id, depth, x and y
// back from it.
struct PickRecord {
    float depth;
    std::int32_t id, x, y;
};

class InteractiveHost : public InteractionHost {
protected:
    // The function is added before load, so the loaded scene holds it. c, down and k start as "-",
    // "d" and "k" so a test can see whether an action wrote them. The final takeCommands drops
    // setup's commands, so later counts start at zero.
    void SetUp() override {
        InteractionHost::SetUp();
        fi = h->add_function(scene, "FeedInteractive");
        h->load(scene);
        for (const char* name : {"c", "down", "k"}) create(name);
        write("c=-;down=d;k=k");
        h->set_mouse(100, 880);  // 200 from the bottom of 1080
        takeCommands();
    }
    void set(const std::string& name, const std::string& v) { setParam(fi, name, v); }
    PickRecord drop(std::uint64_t which, std::uint64_t* reply = nullptr) {
        // Every field starts at -9, so a field the reply leaves alone stays visible.
        PickRecord r{-9, -9, -9, -9};
        // 77 is passed as the last argument; unknown and counting codes hand it back.
        const std::uint64_t out = h->dispatch(fi, which, reinterpret_cast<std::uint64_t>(&r), 77);
        if (reply) *reply = out;
        return r;
    }
    Id fi = kNone;
};

TEST_F(InteractiveHost, RegistersThreeHundredTenParameters) {
    const kestra::host::PluginClass* cls = h->plugin("FeedInteractive");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_EQ(cls->type, 4);
    // 310 = 10 leading parameters + 50 key actions of 6 each: group 0 starts at index 10 with
    // key0's label at 14, and group 49 ends at 10 + 6×50 − 1 = 309 with action49.
    ASSERT_EQ(cls->params.size(), 310u);
    EXPECT_EQ(cls->params.front().name, "clickActionTypeL");
    EXPECT_EQ(cls->params[10].name, "isActive0");
    EXPECT_EQ(cls->params[14].label, "Key For Action 0");
    EXPECT_EQ(cls->params.back().name, "action49");
    EXPECT_EQ(cls->params.back().label, "Action For Action 49");
}

TEST_F(InteractiveHost, LeftClickRunsOnTheThirdFrameWithOnePick) {
    set("clickActionL", "c=1");
    h->set_pick(100, 880, kNone, 0);
    h->mouse_event(0, 0, 1);  // a release schedules the click
    // Two frames after the release c is still "-"; only the third frame runs the action.
    h->run_frames(2);
    EXPECT_EQ(value("c"), "-");
    h->run_frames(1);
    EXPECT_EQ(value("c"), "1");
    h->run_frames(3);
    const auto sent = takeCommands();
    // Six frames in all send exactly one DROPINZ, and it carries the mouse point 100 880.
    EXPECT_EQ(count(sent, "0 RENDERER DROPINZ"), 1);
    EXPECT_EQ(count(sent, "0 RENDERER DROPINZ 100 880"), 1);
}

TEST_F(InteractiveHost, ClearAreaOnlyRunsOnEmptySpaceOnly) {
    struct Case {
        bool onContainer;
        std::string expected;
    };
    const Id box = h->add_container(scene, "Box");
    for (const Case& c : {Case{false, "1"}, Case{true, "-"}}) {
        set("clickActionTypeL", "1");
        set("clickActionL", "c=1");
        write("c=-");
        // Clearing first keeps the previous case's pick at the same point from answering this one.
        h->clear_picks();
        if (c.onContainer)
            h->set_pick(100, 880, box, 0.5f);
        else
            h->set_pick(100, 880, kNone, 0);
        h->mouse_event(0, 0, 1);
        h->run_frames(3);
        EXPECT_EQ(value("c"), c.expected) << (c.onContainer ? "on a container" : "on empty space");
    }
    // "Never" runs nothing.
    set("clickActionTypeL", "2");
    h->set_pick(100, 880, kNone, 0);
    h->mouse_event(0, 0, 1);
    h->run_frames(3);
    EXPECT_EQ(value("c"), "-");
}

TEST_F(InteractiveHost, MouseDownRunsAtOnceAndDebounces) {
    set("mouseDownActionL", "down=$(down)x");
    h->set_pick(100, 880, kNone, 0);
    h->mouse_event(0, 1, 1, 100);
    h->mouse_event(0, 1, 1, 105);  // within 10: ignored
    EXPECT_EQ(value("down"), "dx");
    h->mouse_event(0, 0, 1, 106);
    h->mouse_event(0, 1, 1, 107);  // a release in between lets it run
    EXPECT_EQ(value("down"), "dxx");
    h->mouse_event(0, 1, 1, 120);  // 10 or more later runs again
    EXPECT_EQ(value("down"), "dxxx");
    h->mouse_event(2, 1, 1, 500);  // kind 2 is ignored
    EXPECT_EQ(value("down"), "dxxx");
}

TEST_F(InteractiveHost, OffAirNothingHappens) {
    set("mouseDownActionL", "down=1");
    set("clickActionL", "c=1");
    h->set_pick(100, 880, kNone, 0);
    h->set_on_air(false);
    h->mouse_event(0, 1, 1, 100);
    h->mouse_event(0, 0, 1, 101);
    h->run_frames(3);
    EXPECT_EQ(value("down"), "d");
    EXPECT_EQ(value("c"), "-");
    EXPECT_TRUE(takeCommands().empty());
    h->set_on_air(true);
    h->mouse_event(0, 1, 1, 102);  // the debounce state did not change off air
    EXPECT_EQ(value("down"), "1");
}

TEST_F(InteractiveHost, KeyActionsWithModifiers) {
    struct Case {
        bool shiftBox;
        bool shift, ctrl;
        int key;
        bool fires;
    };
    // Cases run in order against one growing expectation, and each firing case appends one "+". 16
    // and 17 are the Shift and Ctrl virtual-key codes; 65 | 0x10000 = 65601, whose low 16 bits are
    // 65.
    const Case cases[] = {
        {true, true, true, 65, true},               // Shift ticked: Shift+Ctrl also fires
        {true, false, true, 65, false},             // Shift ticked but up
        {false, true, true, 65, true},              // no box: any modifiers
        {false, false, false, 66, false},           // another key
        {false, false, false, 65 | 0x10000, true},  // only the low 16 bits count
    };
    set("isActive3", "1");
    set("key3", "27");  // "a"
    set("action3", "k=$(k)+");
    std::string expected = "k";
    for (const Case& c : cases) {
        set("shift3", c.shiftBox ? "1" : "0");
        h->set_key(16, c.shift);
        h->set_key(17, c.ctrl);
        // key_event replies 1 only when a release ran an action; a press replies 0.
        EXPECT_EQ(h->key_event(1, c.key), 0);  // a press does nothing
        EXPECT_EQ(h->key_event(0, c.key), c.fires ? 1 : 0) << c.key;
        if (c.fires) expected += "+";
        EXPECT_EQ(value("k"), expected);
    }
}

TEST_F(InteractiveHost, KeypadPlusIsTheListedPlus) {
    set("isActive0", "1");
    set("key0", "63");  // "+"
    set("action0", "k=plus");
    // 187 and 107 are the main-keyboard and keypad plus keys; only the keypad one matches the
    // listed plus.
    EXPECT_EQ(h->key_event(0, 187), 0);  // the main keyboard's plus
    EXPECT_EQ(value("k"), "k");
    EXPECT_EQ(h->key_event(0, 107), 1);
    EXPECT_EQ(value("k"), "plus");
}

TEST_F(InteractiveHost, DropRepliesWithTheLastPick) {
    const Id box = h->add_container(scene, "Box");
    h->set_pick(100, 880, box, 1.5f);
    std::uint64_t reply = 0;
    // DROP replies with the stored pick without asking the renderer, so before any query the id is
    // still -1.
    PickRecord r = drop(code('D', 'R', 'O', 'P'), &reply);
    EXPECT_EQ(reply, 1u);
    EXPECT_EQ(r.id, -1);  // nothing picked yet
    // FDRP asks the renderer and replies with the fresh pick; the answered depth 1.5 comes back
    // clamped to 0.99999.
    r = drop(code('F', 'D', 'R', 'P'), &reply);
    EXPECT_EQ(reply, 1u);
    EXPECT_EQ(r.id, static_cast<std::int32_t>(box));
    EXPECT_FLOAT_EQ(r.depth, 0.99999f);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 880);
    drop(code('F', 'D', 'R', 'P'));  // same frame: no second query
    EXPECT_EQ(count(takeCommands(), "0 RENDERER DROPINZ"), 1);
    // Without a reply record the reply is 0.
    EXPECT_EQ(h->dispatch(fi, code('D', 'R', 'O', 'P'), 0, 77), 0u);
    // Counting codes and unknown codes reply nothing.
    EXPECT_EQ(h->dispatch(fi, code('A', 'C', 'L', 'K'), 0, 77), 77u);
    EXPECT_EQ(h->dispatch(fi, code('X', 'X', 'X', 'X'), 0, 77), 77u);
}

TEST_F(InteractiveHost, RightClickAndADropInTheSameFrame) {
    set("clickActionR", "c=r");
    const Id box = h->add_container(scene, "Box");
    h->set_pick(100, 880, box, 0.25f);
    h->mouse_event(0, 0, 3);
    h->run_frames(3);
    EXPECT_EQ(value("c"), "r");
    // The right click's pick in this frame is reused, so the depth stays 0.25 and no second query
    // goes out.
    const PickRecord r = drop(code('F', 'D', 'R', 'P'));
    EXPECT_EQ(r.id, static_cast<std::int32_t>(box));
    EXPECT_FLOAT_EQ(r.depth, 0.25f);
    EXPECT_EQ(count(takeCommands(), "0 RENDERER DROPINZ"), 1);
}

TEST_F(InteractiveHost, ThePickGoesWithTheLastInstance) {
    const Id box = h->add_container(scene, "Box");
    h->set_pick(100, 880, box, 0.5f);
    EXPECT_EQ(drop(code('F', 'D', 'R', 'P')).id, static_cast<std::int32_t>(box));
    h->unload_scene(scene);
    scene = h->create_scene("Show/Again");
    fi = h->add_function(scene, "FeedInteractive");
    // The new scene's instance starts with no pick, so DROP answers -1 rather than the box from
    // the unloaded scene.
    EXPECT_EQ(drop(code('D', 'R', 'O', 'P')).id, -1);
}

TEST_F(InteractiveHost, GuiStatusFollowsTheModes) {
    set("clickActionTypeM", "2");
    set("isActive7", "1");
    h->clear_logs();
    h->gui_status(fi);
    std::map<std::string, int> shown;
    int calls = 0;
    for (const auto& r : h->gui())
        if (r.instance == fi && r.call == "evSendGuiParameterShow") shown[r.name] = r.value, ++calls;
    // 4 + 1 + 5×50 = 255 show calls, five for each of the fifty key actions. Mode 2 hides
    // clickActionM, and isActive7 shows alt7 and action7 while alt8 stays hidden.
    EXPECT_EQ(calls, 4 + 1 + 5 * 50);
    EXPECT_EQ(shown["clickActionL"], 1);
    EXPECT_EQ(shown["clickActionM"], 0);
    EXPECT_EQ(shown["cursorStyle"], 0);
    EXPECT_EQ(shown["alt7"], 1);
    EXPECT_EQ(shown["action7"], 1);
    EXPECT_EQ(shown["alt8"], 0);
}

}  // namespace
}  // namespace interaction_test
