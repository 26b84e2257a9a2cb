// Editing a text in place with the real FeedManipulate: a click on a
// writeable container with a text starts editing, keys change the text and
// move the cursor, Esc and a new press end it, and the clean-up of one
// instance leaves another instance's edit alone.
#include <algorithm>

#include "manipulate_host.h"

namespace manipulate_test {
namespace {

class Editing : public ManipulateHost {
protected:
    // A container C with the text "ab" and a writeable FeedManipulate.
    Id textContainer(const std::string& name, const std::string& text,
                     std::map<std::string, std::string> params = {{"writeable", "1"}}) {
        const Id c = manipulated(name, params);
        h->set_geometry(c, "TEXT");
        EXPECT_EQ(h->send_command("#" + std::to_string(c) + "*GEOM*text SET " + text).result, 1);
        return c;
    }
    std::string text(Id c) { return h->geometry_param(h->container(c)->geometry, "text").value_or("<none>"); }
    std::string cursor(Id c) { return h->send_command("#" + std::to_string(c) + "*GEOM*CURSORPOS GET").answer; }
    // Click on the container and take the pick.
    void click(Id c, int time = 100) {
        pressOn(c, 400, 300, 1, time);
        h->run_frames(1);
    }
    static std::vector<std::string> only(const std::vector<std::string>& all, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& s : all)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
    static std::vector<std::string> startCommands(Id c, const std::string& cursor, int box = 1) {
        const std::string id = std::to_string(c);
        return {"-1 #" + id + "*GEOM*CURSORPOS SET " + cursor, "-1 RENDERER*EDITED_OBJECT SET #" + id,
                "-1 RENDERER*TEXT_EDITOR SET " + std::to_string(box)};
    }
    static inline const std::vector<std::string> kEndCommands = {"-1 RENDERER*EDITED_OBJECT SET ",
                                                                 "-1 RENDERER*TEXT_EDITOR SET 0"};
};

TEST_F(Editing, AClickStartsEditingAndBackSpaceEditsInPlace) {
    const Id c = textContainer("C", "ab");
    takeCommands();
    click(c);
    EXPECT_EQ(only(takeCommands(), "-1 "), startCommands(c, "1.2"));
    EXPECT_EQ(_api__tamber_get_show_object_bounding_box(), 1);
    EXPECT_EQ(cursor(c), "1.2");

    EXPECT_EQ(h->key_event(1, 8), 1);
    EXPECT_EQ(text(c), "a");
    EXPECT_EQ(only(takeCommands(), "-1 "), startCommands(c, "1.1"));
    EXPECT_EQ(h->key_event(0, 8), 0);  // releases are not used

    // Keys that change nothing send nothing; a modifier alone is not used.
    EXPECT_EQ(h->key_event(1, 35), 1);
    EXPECT_EQ(h->key_event(1, 16), 0);
    EXPECT_TRUE(only(takeCommands(), "-1 ").empty());

    h->set_key(16, true);
    EXPECT_EQ(h->key_event(1, 66), 1);
    h->set_key(16, false);
    EXPECT_EQ(h->key_event(1, 13), 1);
    EXPECT_EQ(h->key_event(1, 67), 1);
    EXPECT_EQ(text(c), "aB\nc");
    EXPECT_EQ(cursor(c), "2.1");
    EXPECT_EQ(h->key_event(1, 38), 1);
    EXPECT_EQ(cursor(c), "1.1");
    EXPECT_EQ(h->key_event(1, 112), 0);  // F1 is no editing key

    // Esc ends editing.
    takeCommands();
    EXPECT_EQ(h->key_event(1, 27), 1);
    EXPECT_EQ(only(takeCommands(), "-1 "), kEndCommands);
    EXPECT_EQ(_api__tamber_get_show_object_bounding_box(), 0);
    EXPECT_EQ(h->key_event(1, 65), 0);
    EXPECT_EQ(text(c), "aB\nc");
}

TEST_F(Editing, EditingGoesOnAfterTheReleaseAndEndsWithTheNextPress) {
    const Id c = textContainer("C", "ab");
    click(c);
    release();
    h->run_frames(1);
    EXPECT_EQ(h->key_event(1, 8), 1);
    EXPECT_EQ(text(c), "a");
    takeCommands();
    pressOn(kNone, 10, 10, 1, 300);
    EXPECT_EQ(only(takeCommands(), "-1 "), kEndCommands);
    h->run_frames(1);
    EXPECT_EQ(h->key_event(1, 8), 0);
    EXPECT_EQ(text(c), "a");
}

TEST_F(Editing, WithoutWriteableOrATextThereIsNoEditing) {
    const Id locked = textContainer("Locked", "ab", {});
    const Id bare = manipulated("Bare", {{"writeable", "1"}});
    for (Id c : {locked, bare}) {
        takeCommands();
        click(c);
        EXPECT_TRUE(only(takeCommands(), "-1 ").empty());
        EXPECT_EQ(h->key_event(1, 8), 0);
        release();
    }
    EXPECT_EQ(text(locked), "ab");
}

TEST_F(Editing, ShowBoundingBoxOffTellsTheEditorSo) {
    const Id c = textContainer("C", "ab", {{"writeable", "1"}, {"showBBox", "0"}});
    takeCommands();
    click(c);
    EXPECT_EQ(only(takeCommands(), "-1 "), startCommands(c, "1.2", 0));
    EXPECT_EQ(_api__tamber_get_show_object_bounding_box(), 0);
}

TEST_F(Editing, OffAirKeysAreNotUsed) {
    const Id c = textContainer("C", "ab");
    click(c);
    h->set_on_air(false);
    EXPECT_EQ(h->key_event(1, 8), 0);
    EXPECT_EQ(text(c), "ab");
}

// An instance without a container of its own has nothing to edit: with no
// target and no edit, its keys (Esc too) are not used.
TEST_F(Editing, AnInstanceWithoutAContainerUsesNoKeys) {
    const Id f = h->add_function(scene, "FeedManipulate");
    set(f, "writeable", "1");
    takeCommands();
    EXPECT_EQ(h->key_event(1, 27), 0);
    EXPECT_EQ(h->key_event(1, 65), 0);
    EXPECT_TRUE(only(takeCommands(), "-1 ").empty());
}

TEST_F(Editing, TheCleanUpOfAnotherInstanceLeavesTheEditAlone) {
    const Id a = textContainer("A", "ab");
    const Id b = textContainer("B", "xy");
    click(a);
    takeCommands();
    h->delete_function(functions[b]);
    EXPECT_TRUE(only(takeCommands(), "-1 ").empty());
    EXPECT_EQ(h->key_event(1, 8), 1);
    EXPECT_EQ(text(a), "a");

    // The editing instance's own clean-up ends its edit.
    takeCommands();
    h->delete_function(functions[a]);
    EXPECT_EQ(only(takeCommands(), "-1 "), kEndCommands);
}

TEST_F(Editing, InstancesAnnounceThemselvesToTheScenesPickingService) {
    const Id c = textContainer("C", "ab");
    const Id fi = h->function(scene, "FeedInteractive");
    ASSERT_NE(fi, kNone);
    EXPECT_NE(h->function(scene, "Fontis"), kNone);
    auto sent = [&](std::uint64_t which) {
        return std::count_if(h->dispatches().begin(), h->dispatches().end(), [&](const auto& d) {
            return d.target == fi && d.code == which && d.caller == functions[c];
        });
    };
    EXPECT_EQ(sent(code('A', 'M', 'A', 'N')), 1);
    h->delete_function(functions[c]);
    EXPECT_EQ(sent(code('R', 'M', 'A', 'N')), 1);
}

TEST_F(Editing, TheCursorCommandTakesOnlyTextGeometriesAndLineColumn) {
    const Id c = textContainer("C", "ab");
    const Id cube = h->add_container(scene, "Cube");
    h->set_geometry(cube, "CUBE");
    const std::string id = std::to_string(c);
    EXPECT_EQ(h->send_command("#" + id + "*GEOM*CURSORPOS SET 3.4").result, 1);
    EXPECT_EQ(cursor(c), "3.4");
    for (const char* bad : {"3", "x.1", "0.1", "1.-1", "1.2 "})
        EXPECT_EQ(h->send_command("#" + id + "*GEOM*CURSORPOS SET " + bad).result, 0) << bad;
    EXPECT_EQ(cursor(c), "3.4");
    EXPECT_EQ(h->send_command("#" + std::to_string(cube) + "*GEOM*CURSORPOS SET 1.0").result, 1);  // kept as any value
    EXPECT_EQ(h->send_command("#" + id + "*GEOM*text GET").answer, "ab");
}

}  // namespace
}  // namespace manipulate_test
