// Directors of the stage, channels and keyframes through the wrappers, read
// back from the host; keyframe times through the command interpreter.
#include <algorithm>

#include "host_test_support.h"
#include "kestra/wrappers/wrappers.h"

using namespace host_test;

namespace {

// Fixture scene: director Intro (time 0 to 50) animates container A through the channels Position
// and Alpha, made in that order, and Outro (10 to 20) animates B. The keyframe type codes given
// here (27, 22, 24, 23, 25) are what get_type reads back, and each is tested with its own value
// accessor.
class AnimationTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        s = h->create_scene("Show/Anim");
        a = h->add_container(s, "A");
        b = h->add_container(s, "B");
        fa = h->add_function(a, "HostProbe");
        d = h->add_director(s, "Intro", 0, 50);
        other = h->add_director(s, "Outro", 10, 20);
        pos = h->add_channel(d, a, "Position");
        alpha = h->add_channel(d, a, "Alpha");
        h->add_channel(other, b, "Position");
        // Both Position keyframes use type 27 and three values, and the test reads them with
        // xyz_get and xyz_set.
        k_start = h->add_keyframe(pos, "start", 27, 0, {0, 0, 0});
        k_end = h->add_keyframe(pos, "end", 27, 50, {1, 2, 3});
        // Alpha also gets a keyframe named "end". A director-wide lookup of "$end" therefore has
        // two candidates, and the command test expects the one on Position, the channel made
        // first.
        k_alpha = h->add_keyframe(alpha, "end", 22, 40, {100});
        k_flag = h->add_keyframe(alpha, "flag", 24, 5, {0});
        k_count = h->add_keyframe(alpha, "count", 23, 6, {3});
        k_tint = h->add_keyframe(alpha, "tint", 25, 7, {1, 0.5f, 0.25f, 1});
        // Clearing the host's call log here means called() and h->calls() see only the calls made
        // by the test body, not those made while building the scene.
        h->clear_logs();
    }
    // Matches a logged call rendered as name(args) exactly, with no spaces after commas. For a
    // director with id 7 the text is "_api__director_stop_animation(7,1)". Any matching entry
    // since the last clear counts.
    bool called(const std::string& call) const {
        for (const auto& r : h->calls())
            if (r.name + "(" + r.args + ")" == call) return true;
        return false;
    }
    // Every id stays 0 until SetUp assigns it.
    Id s = 0, a = 0, b = 0, fa = 0, d = 0, other = 0, pos = 0, alpha = 0;
    Id k_start = 0, k_end = 0, k_alpha = 0, k_flag = 0, k_count = 0, k_tint = 0;
};

TEST_F(AnimationTest, DirectorsByContainerAndByName) {
    // A director built from a container resolves to the director that animates it: Intro for A,
    // Outro for B.
    DIRECTOR of_a{CONTAINER(a)};
    EXPECT_EQ(of_a.id(), d);
    EXPECT_EQ(DIRECTOR(CONTAINER(b)).id(), other);
    {
        // The entered context lasts until the end of this block. Inside it a director name
        // resolves, and an unknown name gives KESTRA_NO_ID rather than failing.
        auto ctx = h->enter(fa);
        EXPECT_EQ(DIRECTOR("Outro").id(), other);
        EXPECT_EQ(DIRECTOR("Nobody").id(), KESTRA_NO_ID);
    }
    EXPECT_EQ(DIRECTOR("Intro").id(), KESTRA_NO_ID);  // outside any scene: no stage
    EXPECT_STREQ(of_a.get_name(), "Intro");
    // Starting at -1 proves that get_start_time actually wrote the 0.
    double t = -1;
    of_a.get_start_time(&t);
    EXPECT_EQ(t, 0);
    of_a.get_end_time(&t);
    EXPECT_EQ(t, 50);
}

TEST_F(AnimationTest, TheStagesDirectorsOneLevelBelowIt) {
    // The second scene and its director "Elsewhere" check that a walk stays within one stage.
    const Id other_scene = h->create_scene("Show/Other");
    const Id elsewhere = h->add_director(other_scene, "Elsewhere");
    DIRECTOR walk;
    // The walk starts at the stage, whose children are its directors.
    walk.set_id(h->stage(s));
    ASSERT_EQ(walk.level_down(), 1);
    EXPECT_EQ(walk.id(), d);
    // The directors of this stage only, in the order they were made.
    ASSERT_EQ(walk.next(), 1);
    EXPECT_EQ(walk.id(), other);
    EXPECT_EQ(walk.next(), 0);
    // Stepping past the last director returns 0 and leaves the wrapper with no id, so it must be
    // set again before walking back.
    EXPECT_EQ(walk.id(), KESTRA_NO_ID);
    walk.set_id(other);
    ASSERT_EQ(walk.previous(), 1);
    EXPECT_EQ(walk.id(), d);
    EXPECT_EQ(walk.previous(), 0);
    walk.set_id(elsewhere);
    // level_up from a director lands on the stage of that director's own scene, not on the first
    // scene's stage.
    ASSERT_EQ(walk.level_up(), 1);
    EXPECT_EQ(walk.id(), h->stage(other_scene));
    ASSERT_EQ(walk.level_down(), 1);
    EXPECT_EQ(walk.id(), elsewhere);
    // A director has nothing below it; a stage nothing above.
    EXPECT_EQ(walk.level_down(), 0);
    walk.set_id(h->stage(s));
    EXPECT_EQ(walk.level_up(), 0);
}

TEST_F(AnimationTest, StartStopContinueAndTime) {
    DIRECTOR dir{CONTAINER(a)};
    EXPECT_EQ(dir.is_animation_running(), 0);
    // Setting the time on a stopped director writes straight through to the host's model.
    dir.set_time(12.5);
    EXPECT_EQ(h->director(d)->time, 12.5);
    dir.start_animation();
    EXPECT_TRUE(h->director(d)->running);
    // start_animation restarts from 0, whatever time was set before.
    EXPECT_EQ(h->director(d)->time, 0);
    EXPECT_EQ(dir.is_animation_running(), 1);
    dir.stop_animation();
    EXPECT_TRUE(called("_api__director_stop_animation(" + std::to_string(d) + ",1)"));  // always flag 1
    EXPECT_FALSE(h->director(d)->running);
    dir.set_time(30.0);
    // continue_animation resumes from the time just set (30) and does not reset it.
    dir.continue_animation();
    EXPECT_TRUE(h->director(d)->running);
    EXPECT_EQ(h->director(d)->time, 30);
    // A reverse start jumps to the director's end time, 50, and sets the reverse flag.
    dir.start_animation_rev();
    EXPECT_TRUE(h->director(d)->reverse);
    EXPECT_EQ(h->director(d)->time, 50);
    double t = 0;
    dir.get_time(&t);
    EXPECT_EQ(t, 50);
    // starts is 2 because the forward start and the reverse start both count. The continue is
    // counted on its own counter.
    EXPECT_EQ(h->director(d)->starts, 2);
    EXPECT_EQ(h->director(d)->stops, 1);
    EXPECT_EQ(h->director(d)->continues, 1);
}

TEST_F(AnimationTest, ChannelsOfAContainerAndADirector) {
    CONTAINER ca(a);
    ARRAY<CHANNEL> channels;
    // The container's channels come back in creation order, so Position is at index 0 and Alpha at
    // index 1.
    EXPECT_EQ(ca.get_animation_channels(channels, 0), 1);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].id(), pos);
    EXPECT_EQ(channels[1].id(), alpha);
    EXPECT_STREQ(channels[1].get_name(), "Alpha");
    EXPECT_EQ(ca.is_animated(), 1);
    CONTAINER animated;
    EXPECT_TRUE(channels[0].get_animation_container(animated));
    EXPECT_EQ(animated.id(), a);

    ARRAY<CHANNEL> of_director;
    // DIRECTOR(ca) is Intro, which has only A's two channels; Outro's Position channel on B is not
    // included.
    EXPECT_EQ(DIRECTOR(ca).get_animation_channels(of_director), 1);
    EXPECT_EQ(of_director.size(), 2u);
    ARRAY<CHANNEL> none;
    Id c = h->add_container(s, "Still");
    // A container with no channels still succeeds (1), with an empty list. A director with no id
    // returns 0.
    EXPECT_EQ(CONTAINER(c).get_animation_channels(none, 0), 1);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(DIRECTOR().get_animation_channels(none), 0);
}

TEST_F(AnimationTest, KeyframesByNameWithTypedValues) {
    CHANNEL ch(pos);
    kestra_id found = KESTRA_NO_ID;
    // The search stays inside this channel, so "$end" finds Position's k_end and not Alpha's
    // keyframe of the same name.
    EXPECT_EQ(ch.search_keyframe("$end", &found), 1);
    EXPECT_EQ(found, k_end);
    EXPECT_EQ(ch.search_keyframe("$missing", &found), 0);
    EXPECT_EQ(ch.get_keyframes_num(), 2);

    struct Row {
        Id keyframe;
        int32_t type;
    };
    // Each row pairs a keyframe with the type code it was created with in SetUp.
    for (Row r : {Row{k_end, 27}, Row{k_alpha, 22}, Row{k_flag, 24}, Row{k_count, 23}, Row{k_tint, 25}})
        EXPECT_EQ(KEYFRAME(r.keyframe).get_type(), r.type);

    KEYFRAME xyz(k_end);
    float x = 0, y = 0, z = 0;
    EXPECT_EQ(xyz.xyz_get(&x, &y, &z), 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(xyz.xyz_set(4.f, 5.f, 6.f), 1);
    // xyz_set writes through to the host's values, so v[2] becomes 6.
    EXPECT_EQ(h->keyframe(k_end)->v[2], 6);
    float f = 0;
    // Reading a type-27 keyframe as a float returns 0.
    EXPECT_EQ(xyz.float_get(&f), 0);  // not a float keyframe

    KEYFRAME(k_alpha).float_set(25.f);
    EXPECT_EQ(h->keyframe(k_alpha)->v[0], 25);
    KEYFRAME(k_flag).bool_set(uint8_t(1));
    uint8_t flag = 0;
    KEYFRAME(k_flag).bool_get(&flag);
    EXPECT_EQ(flag, 1);
    KEYFRAME(k_count).int_set(-4);
    int32_t count = 0;
    KEYFRAME(k_count).int_get(&count);
    EXPECT_EQ(count, -4);
    float c[4] = {};
    KEYFRAME(k_tint).color_get(&c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(c[1], 0.5f);
    // Alpha is passed back exactly as read, so only the green component, v[1], changes.
    KEYFRAME(k_tint).color_set(0.f, 1.f, 0.f, c[3]);
    EXPECT_EQ(h->keyframe(k_tint)->v[1], 1);

    KEYFRAME(k_alpha).set_time(12.0);
    double t = 0;
    KEYFRAME(k_alpha).get_time(&t);
    EXPECT_EQ(t, 12);
    EXPECT_STREQ(KEYFRAME(k_alpha).get_name(), "end");
    KEYFRAME_HANDLE handle;
    // The handle records both the keyframe id and the handle number. A KEYFRAME with no id yields
    // no handle.
    EXPECT_TRUE(KEYFRAME(k_alpha).get_handle(2, handle));
    EXPECT_EQ(handle.keyframe_id(), k_alpha);
    EXPECT_EQ(handle.number(), 2);
    EXPECT_FALSE(KEYFRAME().get_handle(handle));
}

TEST_F(AnimationTest, KeyframeTimeThroughTheCommandInterpreter) {
    const std::string scene = "#" + std::to_string(s);
    // The command path is #scene*STAGE*DIRECTOR*<director>*KEY*$<keyframe>*<property>, then SET
    // and a value, and the result is 1 on success.
    EXPECT_EQ(h->send_command("-1 " + scene + "*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET 33.5").result, 1);
    EXPECT_EQ(h->keyframe(k_end)->time, 33.5);  // the first "end" in channel order
    // Alpha's keyframe named "end" keeps its time of 40, so only one keyframe was changed.
    EXPECT_EQ(h->keyframe(k_alpha)->time, 40);
    EXPECT_EQ(h->send_command("-1 " + scene + "*STAGE*DIRECTOR*Intro*KEY*$flag*PAUSE_LENGTH SET 2").result, 1);
    EXPECT_EQ(h->keyframe(k_flag)->pause_length, 2);
    // An unknown director, an unknown keyframe, and a value that is not a number each give result
    // 0.
    EXPECT_EQ(h->send_command("-1 " + scene + "*STAGE*DIRECTOR*Nobody*KEY*$end*TIME SET 1").result, 0);
    EXPECT_EQ(h->send_command("-1 " + scene + "*STAGE*DIRECTOR*Intro*KEY*$none*TIME SET 1").result, 0);
    EXPECT_EQ(h->send_command("-1 " + scene + "*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET soon").result, 0);
    // "F<n>": n frames, each worth the refresh value, as the plug-ins count a
    // time they set themselves.
    h->set_refresh_rate(50);
    EXPECT_EQ(h->send_command("-1 " + scene + "*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET F12").result, 1);
    EXPECT_EQ(h->keyframe(k_end)->time, 600);
    EXPECT_EQ(h->send_command("-1 " + scene + "*STAGE*DIRECTOR*Intro*KEY*$end*TIME SET F").result, 0);
}

TEST_F(AnimationTest, DirectorsGoWithTheirScene) {
    // Unloading the scene removes its directors and keyframes from the model and invalidates its
    // channel ids.
    h->unload_scene(s);
    EXPECT_EQ(h->director(d), nullptr);
    EXPECT_EQ(h->keyframe(k_end), nullptr);
    EXPECT_FALSE(h->valid(pos));
}

}  // namespace
