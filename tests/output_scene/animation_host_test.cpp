// Directors, keyframes, key times and animated values with the real modules
// in the stand-in host.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "scene_output_host.h"

namespace scene_output_test {
namespace {

using kestra::host::KeyframeRecord;

// Sets up director D with two channels on container c. Keyframe "a" starts at 7 in ch1, and
// keyframe "p" exists in both channels at times 1 and 2, so tests can tell a write to the first
// channel from a write to every channel.
class Animation : public SceneOutputHost {
protected:
    void SetUp() override {
        SceneOutputHost::SetUp();
        d = h->add_director(scene, "D");
        ch1 = h->add_channel(d, c, "ch1");
        ch2 = h->add_channel(d, c, "ch2");
        a = h->add_keyframe(ch1, "a", 22, 0, {7});
        p1 = h->add_keyframe(ch1, "p", 27, 1, {0, 0, 0});
        p2 = h->add_keyframe(ch2, "p", 27, 2, {0, 0, 0});
    }
    // Dereferences the looked-up record unchecked, so the id must name an existing keyframe.
    const KeyframeRecord& kf(Id id) const { return *h->keyframe(id); }
    // Matches whole logged error lines only, not substrings.
    bool errorLogged(const std::string& text) const {
        const auto& e = h->errors();
        return std::find(e.begin(), e.end(), text) != e.end();
    }
    Id d = kNone, ch1 = kNone, ch2 = kNone, a = kNone, p1 = kNone, p2 = kNone;
};

TEST_F(Animation, DirectorOfTheContainerStartsStopsAndContinues) {
    add(c, "FeedDirector", {{"FieldName", "cmd"}});
    start();
    write("cmd=START;");
    EXPECT_EQ(h->director(d)->starts, 1);
    EXPECT_TRUE(h->director(d)->running);
    write("cmd=STOP;");
    EXPECT_EQ(h->director(d)->stops, 1);
    write("cmd=CONT;");
    EXPECT_EQ(h->director(d)->continues, 1);
}

// Only the exact upper-case words act. A trailing space, lower or mixed case, and empty text all
// leave the counters at zero. The reverse forms log an error and start nothing.
TEST_F(Animation, DirectorIgnoresOtherWordsAndReportsTheReverseForms) {
    add(c, "FeedDirector", {{"FieldName", "cmd"}});
    start();
    for (const char* word : {"start", "START ", "Stop", ""}) setText("cmd", word);
    EXPECT_EQ(h->director(d)->starts, 0);
    EXPECT_EQ(h->director(d)->stops, 0);
    setText("cmd", "START_REV");
    setText("cmd", "CONT_REV");
    EXPECT_TRUE(errorLogged("DIRECTOR::start_animation_rev Not implemented in KESTRA3"));
    EXPECT_TRUE(errorLogged("DIRECTOR::continue_animation_rev Not implemented in KESTRA3"));
    EXPECT_EQ(h->director(d)->starts, 0);
}

TEST_F(Animation, DirectorByNameInTheStage) {
    const Id other = h->add_director(scene, "Other");
    // Turning UseContainer off makes the Director parameter choose the director by name, so only
    // "Other" starts.
    add(c, "FeedDirector", {{"FieldName", "cmd"}, {"UseContainer", "0"}, {"Director", "Other"}});
    start();
    write("cmd=START;");
    EXPECT_EQ(h->director(other)->starts, 1);
    EXPECT_EQ(h->director(d)->starts, 0);
}

TEST_F(Animation, DirectorNameShownOnlyWithoutTheContainersDirector) {
    const Id f = add(c, "FeedDirector", {{"UseContainer", "0"}});
    h->clear_logs();
    h->gui_status(f);
    ASSERT_FALSE(h->gui().empty());
    EXPECT_EQ(h->gui().back().name, "Director");
    // With UseContainer off, the last GUI call shows the Director parameter (value 1).
    EXPECT_EQ(h->gui().back().value, 1);
}

// Format 6 writes three numbers. Without updateAll only p1 in the first channel changes; after
// updateAll is set, p2 changes as well.
TEST_F(Animation, KeyFrameXyzInTheFirstChannelOrInAll) {
    const Id f = add(c, "FeedKeyFrame", {{"FieldName", "v"}, {"Keyframe", "p"}, {"Format", "6"}});
    start();
    write("v=1 2 3;");
    EXPECT_EQ(kf(p1).v[0], 1);
    EXPECT_EQ(kf(p1).v[2], 3);
    EXPECT_EQ(kf(p2).v[0], 0);
    setParam(f, "updateAll", "1");
    write("v=4 5 6;");
    EXPECT_EQ(kf(p1).v[1], 5);
    EXPECT_EQ(kf(p2).v[0], 4);
    EXPECT_EQ(kf(p2).v[2], 6);
}

// The host holds one function of a plug-in per container: one instance, its
// parameters changed per case.
TEST_F(Animation, KeyFrameFormatsSetTheirComponents) {
    struct Case {
        int format;
        const char* text;
        float x, y, z;
    };
    // Every keyframe starts at 9 9 9. Formats 0–2 put one number into x, y or z; formats 3–5 put
    // two numbers into xy, xz or yz. For example, format 4 with "5 6" gives 5 9 6.
    const Case cases[] = {{0, "5", 5, 9, 9},   {1, "5", 9, 5, 9},   {2, "5", 9, 9, 5},
                          {3, "5 6", 5, 6, 9}, {4, "5 6", 5, 9, 6}, {5, "5 6", 9, 5, 6}};
    const Id f = add(c, "FeedKeyFrame", {{"FieldName", "v"}});
    start();
    // Each case adds a fresh keyframe and points the same instance at it, so no earlier case's
    // write can show in the check.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        const std::string name = "q" + std::to_string(k.format);
        const Id key = h->add_keyframe(ch1, name, 28, 0, {9, 9, 9});
        setParam(f, "Keyframe", name);
        setParam(f, "Format", std::to_string(k.format));
        write(std::string("v=") + k.text + ";");
        EXPECT_EQ(kf(key).v[0], k.x);
        EXPECT_EQ(kf(key).v[1], k.y);
        EXPECT_EQ(kf(key).v[2], k.z);
    }
}

TEST_F(Animation, KeyFrameFloatTakesTheFirstComponentOnly) {
    const Id f = add(c, "FeedKeyFrame", {{"FieldName", "v"}, {"Keyframe", "a"}, {"Format", "1"}});
    start();
    write("v=3;");
    // Format 1 on keyframe "a" leaves its 7 in place, while format 0 writes the value.
    EXPECT_EQ(kf(a).v[0], 7);  // "Y (V2)" leaves the float's own value
    setParam(f, "Format", "0");
    write("v=4;");
    EXPECT_EQ(kf(a).v[0], 4);
}

TEST_F(Animation, KeyFrameValueMapping) {
    add(c, "FeedKeyFrame", {{"FieldName", "v"}, {"Keyframe", "a"}, {"dataMax", "10"}, {"valMax", "100"}});
    start();
    write("v=1;");
    // With the other bounds at their defaults, 1 on a data maximum of 10 comes out as 10 on a
    // value maximum of 100.
    EXPECT_FLOAT_EQ(kf(a).v[0], 10);
}

TEST_F(Animation, KeyFrameIntAndBoolReadTheFirstNumberAsAtoiDoes) {
    const Id i = h->add_keyframe(ch1, "i", 23, 0);
    const Id b = h->add_keyframe(ch1, "b", 24, 0);
    const Id f = add(c, "FeedKeyFrame", {{"FieldName", "v"}, {"Keyframe", "i"}});
    start();
    write("v=2.7;");
    // 2.7 is truncated to 2, as atoi stops at the point.
    EXPECT_EQ(kf(i).v[0], 2);
    setParam(f, "Keyframe", "b");
    write("v=1;");
    EXPECT_EQ(kf(b).v[0], 1);
}

TEST_F(Animation, KeyFrameColourKeepsItsFourthComponent) {
    const Id col = h->add_keyframe(ch1, "col", 25, 0, {0, 0, 0, 0.5f});
    add(c, "FeedKeyFrame", {{"FieldName", "v"}, {"Keyframe", "col"}, {"Format", "6"}});
    start();
    write("v=1 2 3;");
    EXPECT_EQ(kf(col).v[2], 3);
    EXPECT_EQ(kf(col).v[3], 0.5f);
}

// With hasTime, the first number is the time and the second the value. Time is in frames by
// default, so 12.9 becomes 12.9 × 0.02 = 0.258 s. It goes to p1 only, even with updateAll, while
// the value 5 reaches both channels.
TEST_F(Animation, KeyFrameTimeGoesToTheFirstChannelOnly) {
    add(c, "FeedKeyFrame",
        {{"FieldName", "v"}, {"Keyframe", "p"}, {"hasTime", "1"}, {"updateAll", "1"}, {"Format", "0"}});
    start();
    write("v=12.9 5;");
    EXPECT_NEAR(kf(p1).time, 12.9 * 0.02, 1e-6);  // frames of the host's 0.02 s
    EXPECT_EQ(kf(p2).time, 2);
    EXPECT_EQ(kf(p1).v[0], 5);
    EXPECT_EQ(kf(p2).v[0], 5);
}

TEST_F(Animation, KeyFrameTimeInSecondsAndMapped) {
    add(c, "FeedKeyFrame",
        {{"FieldName", "v"}, {"Keyframe", "p"}, {"hasTime", "1"}, {"timeFormat", "1"}, {"valTimeMax", "10"}});
    start();
    write("v=50;");
    // timeFormat 1 reads the time in seconds. With valTimeMax 10, the 50 written comes out as a
    // time of 5.
    EXPECT_FLOAT_EQ(static_cast<float>(kf(p1).time), 5);
}

// Equal time data bounds map as the identity instead of dividing by zero.
TEST_F(Animation, KeyFrameTimeWithAnEmptyDataSpanIsTheIdentity) {
    add(c, "FeedKeyFrame",
        {{"FieldName", "v"},
         {"Keyframe", "p"},
         {"hasTime", "1"},
         {"timeFormat", "1"},
         {"dataTimeMin", "5"},
         {"dataTimeMax", "5"}});
    start();
    write("v=3;");
    // Both data time bounds at 5 would make a zero span, so 3 passes through unchanged.
    EXPECT_EQ(kf(p1).time, 3);
}

// The reset keyframe receives the value written before the current one, not a's initial 7. After
// the first write it still holds -1; after the second it holds 10.
TEST_F(Animation, KeyFrameResetTakesThePreviousValue) {
    const Id r = h->add_keyframe(ch1, "r", 22, 0, {-1});
    add(c, "FeedKeyFrame", {{"FieldName", "v"}, {"Keyframe", "a"}, {"ResetKeyframe", "r"}});
    start();
    write("v=10;");
    EXPECT_EQ(kf(a).v[0], 10);
    EXPECT_EQ(kf(r).v[0], -1);
    write("v=20;");
    EXPECT_EQ(kf(r).v[0], 10);
    EXPECT_EQ(kf(a).v[0], 20);
}

// With updateAll, k1 takes the 4. k2 needs three numbers and gets two, so it keeps 9 9 9, and k3
// after it stays 0 as well, even though one number would have been enough for it.
TEST_F(Animation, KeyFrameStopsAtTheFirstKeyframeWithTooFewNumbers) {
    const Id ch3 = h->add_channel(d, c, "ch3");
    const Id k1 = h->add_keyframe(ch1, "k", 23, 0);
    const Id k2 = h->add_keyframe(ch2, "k", 27, 0, {9, 9, 9});
    const Id k3 = h->add_keyframe(ch3, "k", 23, 0);
    add(c, "FeedKeyFrame", {{"FieldName", "v"}, {"Keyframe", "k"}, {"Format", "6"}, {"updateAll", "1"}});
    start();
    write("v=4 5;");
    EXPECT_EQ(kf(k1).v[0], 4);
    EXPECT_EQ(kf(k2).v[0], 9);
    EXPECT_EQ(kf(k3).v[0], 0);
}

// Text with no number, and an empty keyframe name, both leave "a" at 7.
TEST_F(Animation, KeyFrameWithoutANameOrNumberChangesNothing) {
    const Id f = add(c, "FeedKeyFrame", {{"FieldName", "v"}, {"Keyframe", "a"}});
    start();
    write("v=abc;");
    EXPECT_EQ(kf(a).v[0], 7);
    setParam(f, "Keyframe", "");
    write("v=3;");
    EXPECT_EQ(kf(a).v[0], 7);
}

TEST_F(Animation, KeyFrameShowsTimeAndValueParametersByTheirSwitches) {
    const Id f = add(c, "FeedKeyFrame", {{"hasTime", "1"}, {"hasValue", "0"}});
    h->clear_logs();
    h->gui_status(f);
    // Parameters with no show call read as 0 from the map, so they count as hidden.
    std::map<std::string, int> shown;
    for (const auto& g : h->gui())
        if (g.call == "evSendGuiParameterShow") shown[g.name] = g.value;
    for (const char* name : {"timeFormat", "dataTimeMin", "dataTimeMax", "valTimeMin", "valTimeMax", "clampTime"})
        EXPECT_EQ(shown[name], 1) << name;
    for (const char* name : {"Format", "dataMin", "dataMax", "valMin", "valMax", "clampData"})
        EXPECT_EQ(shown[name], 0) << name;
}

class KeyTime : public Animation {
protected:
    // Every key-time command begins with the scene's stage path to director D.
    std::string head() const { return "-1 #" + std::to_string(scene) + "*STAGE*DIRECTOR*D"; }
};

// Each case gets its own container and field, and the logs are cleared, so exactly one command is
// compared. timeFormat 0 sends whole frames (12.9 becomes F12) and timeFormat 1 sends seconds.
// KeyType 2 adds the channel's ACTION path, and KeyType 3 sets PAUSE_LENGTH instead of TIME.
TEST_F(KeyTime, CommandsForStopActionAndPauseLength) {
    struct Case {
        const char* keyType;
        const char* channel;
        const char* timeFormat;
        std::string expected;
    };
    const Case cases[] = {
        {"1", "", "0", "*KEY*$stop*TIME SET F12"},
        {"1", "", "1", "*KEY*$stop*TIME SET 12.900000"},
        {"2", "ch", "0", "*ACTION*ch*KEY*$stop*TIME SET F12"},
        {"3", "", "0", "*KEY*$stop*PAUSE_LENGTH SET F12"},
    };
    int n = 0;
    for (const Case& k : cases) {
        const std::string field = "t" + std::to_string(n);
        add(h->add_container(scene, "K" + std::to_string(n++)), "FeedKeyTime",
            {{"FieldName", field},
             {"KeyType", k.keyType},
             {"Director", "D"},
             {"Channel", k.channel},
             {"Keyframe", "stop"},
             {"timeFormat", k.timeFormat}});
        start();
        h->clear_logs();
        write(field + "=12.9;");
        EXPECT_EQ(commands(), std::vector<std::string>{head() + k.expected}) << k.keyType;
    }
}

// The four containers cover, in order: KeyType 2 with no channel, no director, no keyframe, and a
// director name containing a quote. Non-numeric text also sends nothing.
TEST_F(KeyTime, MissingNamesOrNumbersSendNothing) {
    add(h->add_container(scene, "K1"), "FeedKeyTime",
        {{"FieldName", "a1"}, {"KeyType", "2"}, {"Director", "D"}, {"Keyframe", "stop"}});
    add(h->add_container(scene, "K2"), "FeedKeyTime", {{"FieldName", "a2"}, {"KeyType", "1"}, {"Keyframe", "stop"}});
    add(h->add_container(scene, "K3"), "FeedKeyTime", {{"FieldName", "a3"}, {"KeyType", "1"}, {"Director", "D"}});
    add(h->add_container(scene, "K4"), "FeedKeyTime",
        {{"FieldName", "a4"}, {"KeyType", "1"}, {"Director", "D\"x"}, {"Keyframe", "stop"}});
    start();
    h->clear_logs();
    write("a1=1;a2=1;a3=1;a4=1;");
    setText("a1", "abc");
    EXPECT_TRUE(commands().empty());
    add(h->add_container(scene, "K5"), "FeedKeyTime",
        {{"FieldName", "a5"}, {"KeyType", "1"}, {"Director", "D"}, {"Keyframe", "stop"}});
    // K5 is added after start, so the scene is loaded again. After that, nan and inf send nothing
    // and 1 sends one command.
    h->load(scene);
    h->clear_logs();
    setText("a5", "nan");
    setText("a5", "inf");
    EXPECT_TRUE(commands().empty());
    setText("a5", "1");
    EXPECT_EQ(commands().size(), 1u);
}

TEST_F(KeyTime, KeyframeTimeInTheContainersChannels) {
    // Without a director, key time uses the container's channels and, like keyframe time, changes
    // the first channel only.
    add(c, "FeedKeyTime", {{"FieldName", "t"}, {"Keyframe", "p"}});
    start();
    write("t=12.9;");
    EXPECT_NEAR(kf(p1).time, 12.9 * 0.02, 1e-6);  // frames of the host's 0.02 s
    EXPECT_EQ(kf(p2).time, 2);
}

// The value is written on the first frame. A manual overwrite then survives further frames while
// the parameter is unchanged, and changing the parameter writes again.
TEST_F(Animation, AnimWritesOnFirstFrameAndThenOnlyOnChange) {
    const Id f = add(c, "FeedAnim", {{"FieldName", "out"}, {"AnimType", "1"}, {"FloatValue", "0.5"}});
    start();
    EXPECT_EQ(value("out"), "0.500000");
    setText("out", "x");
    h->run_frames(2);
    EXPECT_EQ(value("out"), "x");
    setParam(f, "FloatValue", "0.75");
    h->run_frames(1);
    EXPECT_EQ(value("out"), "0.750000");
}

TEST_F(Animation, AnimWritesIntegers) {
    const Id f = add(c, "FeedAnim", {{"FieldName", "out"}, {"IntValue", "3"}});
    start();
    // IntValue is written as plain integer text, negative values included.
    EXPECT_EQ(value("out"), "3");
    setParam(f, "IntValue", "-4");
    h->run_frames(1);
    EXPECT_EQ(value("out"), "-4");
}

}  // namespace
}  // namespace scene_output_test
