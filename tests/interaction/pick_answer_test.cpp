// Reading the renderer's pick answer.
#include <gtest/gtest.h>

#include "PickAnswer.h"

using feed_interactive::PickResult;
using feed_interactive::readPickAnswer;

// Each case starts from id 99 and depth 0.7, and x and y must stay 5 and 6. A bad id gives -1.
// Without a blank the depth is 0; a depth after the first blank is clamped to 0.00001–0.99999,
// with unreadable text and 0 landing low and nan landing high.
TEST(PickAnswer, Table) {
    struct Case {
        const char* answer;
        int id;
        float depth;
    };
    const Case cases[] = {
        {"#12 0.5", 12, 0.5f},
        {"#12", 12, 0.0f},
        {"#12 1.5", 12, 0.99999f},
        {"#12 0", 12, 0.00001f},
        {"#12 ", 12, 0.00001f},
        {"#12 x", 12, 0.00001f},
        {"none", -1, 0.0f},
        {"#", -1, 0.0f},
        {"", -1, 0.0f},
        {nullptr, -1, 0.0f},
        {"# 0.5", 0, 0.5f},
        {"#99999999999 0.5", -1, 0.5f},
        {"#-3 nan", -3, 0.99999f},
        {"obj #7 0.25", 7, 0.00001f},  // the depth follows the first blank
    };
    for (const Case& c : cases) {
        PickResult pick{0.7f, 99, 5, 6};
        readPickAnswer(c.answer, pick);
        EXPECT_EQ(pick.id, c.id) << (c.answer ? c.answer : "null");
        EXPECT_FLOAT_EQ(pick.depth, c.depth) << (c.answer ? c.answer : "null");
        EXPECT_EQ(pick.x, 5);
        EXPECT_EQ(pick.y, 6);
    }
}
