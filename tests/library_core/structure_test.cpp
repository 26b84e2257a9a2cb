/*
 * Tests FeedStructure as a parent of fields. They cover how addField files children by name, keeps
 * them in byte order and detaches or deletes them, and how structure-wide copy, clear, link
 * removal and clone act on the whole tree. Each test builds a small tree of stack or heap values,
 * runs one group of calls, then empties the structure with removeChildren or deleteChildren.
 * CountedValue counts destructor runs, so a test can tell which children deleteChildren actually
 * freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "test_support/recording_handler.h"

namespace {

// A value that counts its own deletions.
class CountedValue : public DataValue {
public:
    explicit CountedValue(const char* name) : DataValue(name) {}
    ~CountedValue() override { ++deleted; }
    // Shared by all instances and never reset by the class, so each test that reads it first sets
    // it to zero.
    static int deleted;
};
int CountedValue::deleted = 0;

// A second child with a name already present, or a null field, is refused with false. Only the
// first x is filed, taking the parent, the instance number given (3) and one reference.
TEST(Structure, AddFieldFilesOnlyAFreeName) {
    FeedStructure s("s");
    DataValue first("x"), second("x");
    EXPECT_TRUE(s.addField(&first, 3));
    EXPECT_FALSE(s.addField(&second, 4));
    EXPECT_FALSE(s.addField(nullptr, 0));
    EXPECT_EQ(first.getParent(), &s);
    EXPECT_EQ(first.getParentInstance(), 3);
    EXPECT_EQ(first.getRef(), 1);
    // The refused field is not a child in any way.
    EXPECT_EQ(second.getParent(), nullptr);
    EXPECT_EQ(second.getRef(), 0);
    EXPECT_EQ(s.findChild("x"), &first);
    // The children live on the stack, so they are detached with removeChildren and not deleted
    // before the structure goes out of scope.
    s.removeChildren();
}

// Children are kept in byte order of their names, so the uppercase "Z" sorts before "a" and "b",
// whatever the insertion order (b, a, Z).
TEST(Structure, ChildrenInByteOrder) {
    FeedStructure s("s");
    DataValue b("b"), a("a"), upper("Z");
    s.addField(&b, 0);
    s.addField(&a, 0);
    s.addField(&upper, 0);
    std::vector<DataField*> all;
    s.getFieldsVector(&all);
    EXPECT_EQ(all, (std::vector<DataField*>{&upper, &a, &b}));
    EXPECT_EQ(s.getNumFields(), 3);
    EXPECT_EQ(s.getFieldByIndex(1), &a);
    // Index -5 is not refused and gives the first child; index 3 with three children is past the
    // end and gives null.
    EXPECT_EQ(s.getFieldByIndex(-5), &upper);
    EXPECT_EQ(s.getFieldByIndex(3), nullptr);
    s.removeChildren();
    // removeChildren detaches every child: the count drops to zero, and each child loses its
    // parent and its reference.
    EXPECT_EQ(s.getNumFields(), 0);
    EXPECT_EQ(a.getParent(), nullptr);
    EXPECT_EQ(a.getParentInstance(), 1);  // its position
    EXPECT_EQ(a.getRef(), 0);
    // With no children left, even the negative index that gave the first child now gives null.
    EXPECT_EQ(s.getFieldByIndex(-1), nullptr);
}

// A direct child may carry a slash in its name. Removing by that name detaches that child,
// dropping its reference to zero and clearing its parent.
TEST(Structure, RemoveFieldErasesTheDirectChildOfThatName) {
    FeedStructure s("s");
    auto* inner = new FeedStructure("a");
    DataValue b("b"), slashed("a/b");
    s.addField(inner, 0);
    inner->addField(&b, 0);
    s.addField(&slashed, 0);
    s.removeField("a/b", 0);
    EXPECT_EQ(s.findChild("a/b"), nullptr);
    EXPECT_EQ(slashed.getRef(), 0);
    EXPECT_EQ(slashed.getParent(), nullptr);
    EXPECT_EQ(inner->findChild("b"), &b);  // the path a/b is left alone
    EXPECT_EQ(b.getRef(), 1);
    // b lives on the stack, so it is detached from inner before deleteChildren frees the
    // heap-allocated inner, which is then s's only child.
    inner->removeChildren();
    s.deleteChildren();
}

// kept holds an extra reference taken with ref, so deleteChildren detaches it without freeing it.
// The counter reaches 1 from gone alone.
TEST(Structure, DeleteChildrenDeletesOnlyUnreferencedChildren) {
    CountedValue::deleted = 0;
    FeedStructure s("s");
    auto* gone = new CountedValue("gone");
    auto* kept = new CountedValue("kept");
    int plugin = 0;
    kept->ref(&plugin, kept);
    s.addField(gone, 0);
    s.addField(kept, 0);
    s.deleteChildren();
    EXPECT_EQ(CountedValue::deleted, 1);
    EXPECT_EQ(s.getNumFields(), 0);
    EXPECT_EQ(kept->getParent(), nullptr);
    // Dropping that last reference gives 0, after which the test deletes kept itself.
    EXPECT_EQ(kept->unref(&plugin, kept), 0);
    delete kept;
}

// The keep-alive handler on node does not stop deleteChildren from emptying it: its unreferenced
// leaf is freed, for a count of 1, while the referenced held survives.
TEST(Structure, DeleteChildrenEmptiesANodeThatStillHasHandlers) {
    CountedValue::deleted = 0;
    FeedStructure root("root");
    auto* node = new FeedStructure("node");
    auto* leaf = new CountedValue("leaf");
    auto* held = new DataValue("held");
    int plugin = 0;
    held->ref(&plugin, held);
    root.addField(node, 0);
    node->addField(leaf, 0);
    node->addField(held, 0);
    node->keepAlive();  // as every node a path creates
    RecordingHandler h("h");
    held->registerHandler(&h);

    root.deleteChildren();
    EXPECT_EQ(CountedValue::deleted, 1);
    // The surviving grandchild no longer points at its deleted parent.
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_STREQ(held->getFullPath(), "");
    held->unref(&plugin, held);
    delete held;
    // Deleting held clears h's field pointer.
    EXPECT_EQ(h.getField(), nullptr);
}

// copyData matches children by name. A matching name takes the source's data, a name starting with
// "#" keeps its starting " ", and a source child with no match ("only") is not created in the
// destination.
TEST(Structure, StructureWideClearCopyAndLinks) {
    FeedStructure src("src"), dst("dst");
    DataValue sa("a"), sh("#hidden"), sonly("only");
    DataValue da("a"), dh("#hidden");
    for (DataValue* v : {&sa, &sh, &sonly}) {
        v->setData("from src");
        src.addField(v, 0);
    }
    dst.addField(&da, 0);
    dst.addField(&dh, 0);
    EXPECT_TRUE(dst.copyData(&src, 0, 0, 0));
    EXPECT_EQ(*da.getData(0), "from src");
    EXPECT_EQ(*dh.getData(0), " ");  // "#" names are skipped
    EXPECT_EQ(dst.findChild("only"), nullptr);
    // A value source, not a structure, is refused with false.
    EXPECT_FALSE(dst.copyData(&sa, 0, 0, 0));

    DataValue follower("f");
    da.addTargetLink(&follower);
    // ClearLinks on the structure reaches its children's links: the follower linked from da loses
    // its source.
    dst.ClearLinks();
    EXPECT_EQ(follower.getLinkSource(), nullptr);

    RecordingHandler h("h");
    da.registerHandler(&h);
    h.log().clear();
    // clearData empties each child, and da's handler hears of it exactly once.
    dst.clearData();
    EXPECT_EQ(*da.getData(0), "");
    EXPECT_EQ(h.log().size(), 1u);

    // The structure itself reports size 1 but gives no text through getData.
    EXPECT_EQ(dst.getSize(), 1);
    char* out = nullptr;
    EXPECT_FALSE(dst.getData(&out, 0));
    src.removeChildren();
    dst.removeChildren();
}

// clone builds a separate tree of the same type name. The copy of inner/v is a new object holding
// "x", and its parent instance is -1.
TEST(Structure, CloneCopiesTheTree) {
    FeedStructure s("s");
    auto* inner = new FeedStructure("inner");
    auto* v = new DataValue("v");
    v->setData("x");
    s.addField(inner, 0);
    inner->addField(v, 0);
    DataField* copy = s.clone();
    ASSERT_NE(copy, nullptr);
    auto* tree = static_cast<FeedStructure*>(copy);
    EXPECT_STREQ(tree->getTypeName(), "FeedStructure");
    DataField* cv = tree->getField("inner/v", 0, 1);
    ASSERT_NE(cv, nullptr);
    EXPECT_NE(cv, v);
    EXPECT_EQ(*cv->getData(0), "x");
    EXPECT_EQ(cv->getParentInstance(), -1);
    // Copy and original are independent heap trees, so each is emptied with deleteChildren. The
    // copy's root is then deleted; the original's root is on the stack.
    tree->deleteChildren();
    delete tree;
    s.deleteChildren();
}

TEST(Structure, NodeHasNoTextAndIgnoresNonConstantWrites) {
    FeedStructure s("s");
    DataValue target("t");
    s.addTargetLink(&target);
    char text[] = "x";
    DataNode* node = &s;
    node->setData(text);  // the node's own non-constant form: nothing, not forwarded
    EXPECT_EQ(*target.getData(0), " ");
    static_cast<DataField*>(&s)->setData(text);  // the field form forwards
    EXPECT_EQ(*target.getData(0), "x");

    // A structure has no text of its own: getData reports false and leaves the output pointer
    // null.
    char* out = nullptr;
    EXPECT_FALSE(node->getData(&out, 0));
    EXPECT_EQ(out, nullptr);
    // A bare DataNode has size 0 and no clone, and getFieldsByRange on it with "0-2" gives only
    // the node itself.
    DataNode plain("plain");
    EXPECT_FALSE(plain.getData(&out, 0));
    EXPECT_EQ(plain.getSize(), 0);
    EXPECT_EQ(plain.clone(), nullptr);
    std::vector<DataField*> range;
    plain.getFieldsByRange("0-2", &range);
    EXPECT_EQ(range, (std::vector<DataField*>{&plain}));
}

}  // namespace
