// kestra-host's input scripts: what each line becomes, and bad lines named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_script.h"

using kestra::host::InputEvent;
using kestra::host::parse_input_script;

// Seven of the nine lines give events; "# c" and the blank line give none.
TEST(InputScript, ReadsEveryEvent) {
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(
        parse_input_script("# c\n\n1 mouse 3 4\n2 press 1\n2 release 1 77\n3 pick 5 6 -1 0.25\n"
                           "4 hold 16\n4 keyup 65\n5 onair 0\n",
                           events, error))
        << error;
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].verb, "mouse");
    EXPECT_EQ(events[0].ints, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(events[1].ints, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(events[2].ints, (std::vector<std::int32_t>{1, 77}));
    // The fourth pick value becomes the depth, so only three ints remain.
    EXPECT_EQ(events[3].ints, (std::vector<std::int32_t>{5, 6, -1}));
    EXPECT_FLOAT_EQ(events[3].depth, 0.25f);
    // The last line, "5 onair 0", gives frame 5.
    EXPECT_EQ(events[6].frame, 5);
}

TEST(InputScript, BadLinesAreNamedAndNothingIsKept) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 wiggle\n", "line 1: unknown event \"wiggle\""},
        {"x mouse 1 2\n", "line 1: \"x\" is no frame number"},
        {"-1 mouse 1 2\n", "line 1: \"-1\" is no frame number"},
        {"1 mouse 1\n", "line 1: \"mouse\" takes 2 values"},
        {"1 press 1 2 3\n", "line 1: \"press\" takes 1 values"},
        {"1 mouse 4294967296 2\n", "line 1: \"4294967296\" is no whole number"},
        {"1 pick 1 2 3 nan\n", "line 1: \"nan\" is no depth"},
        {"1 press 1 x\n", "line 1: \"x\" is no time"},
        {"1 mouse 1 2\n2\n", "line 2: an event is missing"},
    };
    for (const Case& c : cases) {
        // Starting with one event shows that a failed parse neither fills nor clears the caller's
        // vector.
        std::vector<InputEvent> events{InputEvent{}};
        std::string error;
        EXPECT_FALSE(parse_input_script(c.text, events, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(events.size(), 1u);  // untouched
    }
    std::string many;
    for (int i = 0; i <= 100000; ++i) many += "1 onair 1\n";
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(parse_input_script(many, events, error));
    EXPECT_EQ(error, "line 100001: more than 100000 events");
}
