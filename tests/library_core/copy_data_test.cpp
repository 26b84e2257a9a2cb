/*
 * Tests DataValue::copyData, which copies texts from another value into this one, starting at an
 * index on each side, for a count where -1 means as many as fit. Each copy announces the written
 * range once to handlers that asked for value-change notices. fill and texts set and read a
 * value's texts by index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "test_support/recording_handler.h"

namespace {

void fill(DataValue& v, const std::vector<std::string>& texts) {
    v.setSize(static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) v.setData(texts[i].c_str(), static_cast<int>(i));
}

std::vector<std::string> texts(DataValue& v) {
    std::vector<std::string> out;
    for (int i = 0; i < v.getSize(); ++i) out.push_back(*v.getData(i));
    return out;
}

TEST(CopyData, CopiesWhatBothFieldsHold) {
    // Each case copies from the source {a,b} into five slots prefilled with "-". For example,
    // {1,3,1} puts src[1]="b" at dst[3] and announces 3..3, and {0,4,9} is clipped to the one slot
    // left at index 4.
    struct {
        int srcFrom, dstFrom, count;
        std::vector<std::string> result;
        int fromNotice, toNotice;  // -1: nothing announced
    } cases[] = {
        {0, 0, -1, {"a", "b", "-", "-", "-"}, 0, 1},
        {1, 3, 1, {"-", "-", "-", "b", "-"}, 3, 3},
        {0, 4, 9, {"-", "-", "-", "-", "a"}, 4, 4},
        {-3, -1, 1, {"a", "-", "-", "-", "-"}, 0, 0},  // negative starts count as 0
        // nothing left to copy: nothing written, nobody told
        {0, 5, -1, {"-", "-", "-", "-", "-"}, -1, -1},
        {2, 0, -1, {"-", "-", "-", "-", "-"}, -1, -1},
        {0, 0, 0, {"-", "-", "-", "-", "-"}, -1, -1},
    };
    for (const auto& c : cases) {
        DataValue src("src"), dst("dst");
        fill(src, {"a", "b"});
        dst.setSize(5);
        RecordingHandler h("h");
        h.setNotifyOnValueChange(1);
        dst.registerHandler(&h);
        for (int i = 0; i < 5; ++i) dst.setData("-", i);
        // The log is cleared after the prefill, so only the copy's own notice is compared.
        h.log().clear();
        EXPECT_TRUE(dst.copyData(&src, c.srcFrom, c.dstFrom, c.count));
        EXPECT_EQ(texts(dst), c.result) << c.srcFrom << "," << c.dstFrom << "," << c.count;
        if (c.fromNotice < 0) {
            EXPECT_TRUE(h.log().empty()) << c.srcFrom << "," << c.dstFrom << "," << c.count;
        } else {
            ASSERT_EQ(h.log().size(), 1u);
            EXPECT_EQ(h.log()[0], (Notice{"h", "dst", true, c.fromNotice, c.toNotice, {}}));
        }
    }
}

TEST(CopyData, EmptyCopyLeavesAFreshFieldUninitialised) {
    DataValue src("src"), dst("dst");
    dst.setSize(3);
    // A destination start of 5 is past the three slots, so nothing is written and the field stays
    // marked as never initialised.
    EXPECT_TRUE(dst.copyData(&src, 0, 5, -1));
    EXPECT_EQ(dst.getDataInitialized(), 0);
}

TEST(CopyData, ChangedIsComputedAlwaysAndCopiesAreNotForwarded) {
    DataValue src("src"), dst("dst"), follower("follower");
    src.setData("same");
    dst.setData("same");
    dst.addTargetLink(&follower);
    RecordingHandler h("h");
    dst.registerHandler(&h);
    h.log().clear();
    // Equal texts still produce a notice, with changed=false, and the follower keeps its fresh " "
    // because copies are not passed along links.
    dst.copyData(&src, 0, 0, -1);
    ASSERT_EQ(h.log().size(), 1u);
    EXPECT_FALSE(h.log()[0].changed);
    EXPECT_EQ(*follower.getData(0), " ");
}

TEST(CopyData, OverlappingSelfCopyUsesTheOldTexts) {
    DataValue v("v");
    fill(v, {"a", "b", "c", "d"});
    // With overlapping ranges the copy reads the texts as they were before writing, so the result
    // shifts to a,a,b,c instead of repeating "a".
    v.copyData(&v, 0, 1, 3);
    EXPECT_EQ(texts(v), (std::vector<std::string>{"a", "a", "b", "c"}));
}

TEST(CopyData, RefusesAnythingButAValue) {
    DataValue dst("dst");
    FeedStructure node("node");
    DataField bare("bare");
    EXPECT_FALSE(dst.copyData(&node, 0, 0, -1));
    EXPECT_FALSE(dst.copyData(&bare, 0, 0, -1));
    EXPECT_FALSE(dst.copyData(nullptr, 0, 0, -1));
}

}  // namespace
