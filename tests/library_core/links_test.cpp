/*
 * Tests value links: a source forwards each write to its targets, and a target has at most one
 * source. Links that would form a loop are refused, and ClearLinks or destruction detaches both
 * sides. SourcePeek records the source's first text from inside a notice, showing whether the
 * source has stored yet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontis/DataValue.h"
#include "test_support/recording_handler.h"

namespace {

// Records, when told, what its field's link source holds at that moment.
class SourcePeek : public RecordingHandler {
public:
    using RecordingHandler::RecordingHandler;
    void onChange(DataField& field, bool changed) override {
        RecordingHandler::onChange(field, changed);
        // Only text 0 of the source is read, which is where setData without an index writes.
        if (field.getLinkSource()) seen.push_back(*field.getLinkSource()->getData(0));
    }
    std::vector<std::string> seen;
};

TEST(Links, WritesReachFollowersBeforeTheSourceStores) {
    DataValue a("A"), b("B"), c("C");
    a.addTargetLink(&b);
    b.addTargetLink(&c);
    std::vector<Notice> log;
    RecordingHandler ha("ha", &log), hc("hc", &log);
    SourcePeek hb("hb", &log);
    a.registerHandler(&ha);
    b.registerHandler(&hb);
    c.registerHandler(&hc);

    a.setData("v");
    // In the chain A to B to C, the last follower is notified first, so handlers run for C, then
    // B, then A.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].field, "C");
    EXPECT_EQ(log[1].field, "B");
    EXPECT_EQ(log[2].field, "A");
    // " " is the text a fresh value holds before any write.
    EXPECT_EQ(hb.seen, (std::vector<std::string>{" "}));  // A did not hold v yet
    EXPECT_EQ(*c.getData(0), "v");
}

TEST(Links, LoopsAreRefused) {
    DataValue a("A"), b("B"), c("C");
    a.addTargetLink(&b);
    b.addTargetLink(&c);
    // Each of these four calls would close a loop or is null, so C ends with no targets and A
    // still has no source.
    c.addTargetLink(&a);  // A is above C
    c.addTargetLink(&b);  // B is C's source
    c.addTargetLink(&c);
    c.addTargetLink(nullptr);
    EXPECT_TRUE(c.getLinkTargets().empty());
    EXPECT_EQ(a.getLinkSource(), nullptr);
    EXPECT_TRUE(c.findLinkSource(&a));
    // findLinkSource searches up the chain from the field, so C finds A above it but A does not
    // find C.
    EXPECT_FALSE(a.findLinkSource(&c));
    a.setData("once");
    EXPECT_EQ(*c.getData(0), "once");
}

TEST(Links, SecondSourceMovesTheFollower) {
    DataValue s1("s1"), s2("s2"), t("t");
    s1.addTargetLink(&t);
    s1.addTargetLink(&t);
    EXPECT_EQ(s1.getLinkTargets().size(), 1u);
    s2.addTargetLink(&t);
    EXPECT_TRUE(s1.getLinkTargets().empty());
    EXPECT_EQ(t.getLinkSource(), &s2);
    t.removeSourceLink();
    EXPECT_TRUE(s2.getLinkTargets().empty());
    EXPECT_EQ(t.getLinkSource(), nullptr);
}

TEST(Links, OutOfRangeWritesAreStillForwarded) {
    DataValue src("src"), dst("dst");
    src.setSize(3);
    dst.setSize(6);
    src.addTargetLink(&dst);
    RecordingHandler h("h");
    src.registerHandler(&h);
    src.setData("x", 5);
    // Index 5 is outside the source's three slots, so the source stores nothing and tells no
    // handler, yet the write still reaches dst's sixth slot.
    EXPECT_TRUE(h.log().empty());
    EXPECT_EQ(*dst.getData(5), "x");
}

TEST(Links, ClearLinksAndDestructionDetachBothSides) {
    DataValue a("a"), t1("t1");
    auto* b = new DataValue("b");
    a.addTargetLink(b);
    b->addTargetLink(&t1);
    RecordingHandler h("h");
    b->registerHandler(&h);
    // Deleting b detaches it from its source, from its target and from its handler.
    delete b;
    EXPECT_TRUE(a.getLinkTargets().empty());
    EXPECT_EQ(t1.getLinkSource(), nullptr);
    EXPECT_EQ(h.getField(), nullptr);

    DataValue x("x"), y("y"), z("z");
    x.addTargetLink(&y);
    y.addTargetLink(&z);
    y.ClearLinks();
    EXPECT_TRUE(x.getLinkTargets().empty());
    EXPECT_EQ(z.getLinkSource(), nullptr);
    x.removeTargetLink(&y);  // nothing left to remove: harmless
}

}  // namespace
