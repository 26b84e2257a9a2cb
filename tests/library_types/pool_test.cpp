// Arrays, objects, keyed tables and the pool root.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"

using test_support::RecordingHandler;

namespace {

// Types are read once for the whole suite, and every test gets a fresh Fontis root; TearDown
// deletes the root's children before the root itself.
class Pool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Team has name plus score defaulting to 0, and Point has x defaulting to 0; the tests
        // reach them through paths such as "Team[2]:name" and "Point:name".
        test_support::readTypes("types.ft", "Team = { string name; string score=0; };\nPoint = { string x=0; };\n");
    }
    void SetUp() override { pool = new Fontis("Fontis"); }
    void TearDown() override {
        pool->deleteChildren();
        delete pool;
    }
    // array and table differ only in the last argument passed to getField; a failed lookup or a
    // field of another class comes back as null.
    FeedArray* array(const char* path) { return dynamic_cast<FeedArray*>(pool->getField(path, 0, 1)); }
    DataHashTable* table(const char* path) { return dynamic_cast<DataHashTable*>(pool->getField(path, 0, 0)); }
    std::string text(DataNode* node, const char* path) {
        std::string out;
        // "(none)" stands for a failed getFieldData, so a missing field never looks like an empty
        // value.
        return node->getFieldData(path, &out) ? out : std::string("(none)");
    }

    Fontis* pool = nullptr;
    // RecordingHandler instances append their notifications to log, and the expectations compare
    // it as a whole.
    std::vector<std::string> log;
};

TEST_F(Pool, UntypedGrowthNamesItemsAndNeverShrinks) {
    auto* a = new FeedArray("a");
    pool->addField(a, -1);
    // Untyped growth names each new item "Item-#i" with parent instance i; the later setSize(2) is
    // ignored, because arrays never shrink this way.
    a->setSize(3);
    a->setSize(2);
    ASSERT_EQ(a->getSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a->getObject(i)->getName(), "Item-#" + std::to_string(i));
        EXPECT_EQ(a->getObject(i)->getParentInstance(), i);
        EXPECT_EQ(a->getObject(i)->getParent(), a);
    }
    // A request for 10001 elements also leaves the size at 3, so growth is bounded; indexes past
    // the end or below zero give null.
    a->setSize(10001);
    EXPECT_EQ(a->getSize(), 3);
    EXPECT_EQ(a->getObject(3), nullptr);
    EXPECT_EQ(a->getObject(-1), nullptr);
}

TEST_F(Pool, TypedPathsMakeArraysObjectsAndTables) {
    FeedArray* teams = array("Team[2]:teams");
    ASSERT_NE(teams, nullptr);
    // A typed path both creates and sizes the array: two Team elements named "Team-#0" and
    // "Team-#1", each with score at its default "0".
    ASSERT_EQ(teams->getSize(), 2);
    EXPECT_STREQ(teams->getObject(1)->getName(), "Team-#1");
    EXPECT_EQ(text(pool, "teams[1]/score"), "0");
    // A size of two billion is refused outright and no field is returned.
    EXPECT_EQ(pool->getField("Team[2000000000]:huge", 0, 1), nullptr);

    DataHashTable* t1 = table("DataHashTable:tbl:Team");
    ASSERT_NE(t1, nullptr);
    // Asking again for the same table path returns the existing table instead of a second one.
    EXPECT_EQ(table("DataHashTable:tbl:Team"), t1);
    EXPECT_STREQ(t1->getObjectTypeName(), "Team");

    ASSERT_NE(pool->getField("Team:t", 0, 1), nullptr);
    // Requesting the existing t with type Point makes t/x readable with Point's default "0", so
    // the field now carries Point's member.
    pool->getField("Point:t", 0, 1);
    EXPECT_EQ(text(pool, "t/x"), "0");
}

TEST_F(Pool, TableKeys) {
    DataHashTable* t = table("DataHashTable:tbl:Team");
    FeedObject* a = t->newObject("a");
    // A repeated key returns the object already stored and does not grow the table; keys match
    // exactly, so " a" finds nothing.
    EXPECT_EQ(t->newObject("a"), a);
    EXPECT_EQ(t->getSize(), 1);
    EXPECT_EQ(t->getObject("a"), a);
    EXPECT_EQ(t->getObject(" a"), nullptr);
    FeedObject* b = t->newObject("b");
    // Index -1 gives the first element, a; an out-of-range key index gives null, and setSize
    // cannot change a table's size.
    EXPECT_EQ(t->getObject(-1), a);
    EXPECT_EQ(t->getObject(1), b);
    EXPECT_EQ(t->getObjectKey(5), nullptr);
    t->setSize(9);
    EXPECT_EQ(t->getSize(), 2);
    EXPECT_FALSE(t->setObjectData("x", "a"));

    std::vector<DataField*> out;
    // Each comma-separated item yields one entry: a, b despite the blanks around it, and null for
    // "zz]".
    t->getFieldsByRange("a, b ,zz]", &out);
    EXPECT_EQ(out, (std::vector<DataField*>{a, b, nullptr}));

    // The element's path names its key, so it resolves back to the same object.
    DataField* score = pool->getField("tbl[b]/score", 0, 1);
    ASSERT_NE(score, nullptr);
    // A keyed element's path names its key in brackets, e.g. "tbl[b]/score".
    EXPECT_STREQ(score->getFullPath(), "tbl[b]/score");
}

TEST_F(Pool, RemovingTableChildrenForgetsTheirKeys) {
    DataHashTable* t = table("DataHashTable:tbl:Team");
    t->newObject("k");
    // removeChildren clears the key index together with the elements, so neither the key nor a
    // path through it still resolves.
    t->removeChildren();
    EXPECT_EQ(t->getSize(), 0);
    EXPECT_EQ(t->getNumKeys(), 0);
    EXPECT_EQ(t->getObject("k"), nullptr);
    EXPECT_EQ(pool->getField("tbl[k]/score", 0, 1), nullptr);
    FeedObject* again = t->newObject("k");
    ASSERT_NE(again, nullptr);
    // A re-added key gets parent instance 0, so instances start again from zero after a removal.
    EXPECT_EQ(again->getParentInstance(), 0);
}

TEST_F(Pool, RemovedElementsStillHeldElsewhereSurviveDetached) {
    FeedArray* a = array("Team[2]:arr");
    FeedObject* held = a->getObject(1);
    int owner = 0;
    // A reference taken under &owner keeps element 1 alive after it is removed from the array.
    held->ref(&owner, nullptr);
    a->removeChildren();
    EXPECT_EQ(a->getSize(), 0);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(held->getRef(), 1);
    held->unref(&owner, nullptr);
    // The detached element belongs to no array any more, so the test deletes it after dropping its
    // reference.
    delete held;
}

TEST_F(Pool, RangesAreBoundedByTheArray) {
    FeedArray* a = array("Team[3]:arr");
    std::vector<DataField*> out;
    a->getFieldsByRange("1-2,5", &out);
    // 5 lies beyond the three elements and gives a null entry in place.
    EXPECT_EQ(out, (std::vector<DataField*>{a->getObject(1), a->getObject(2), nullptr}));
    out.clear();
    // An end that does not fit in 32 bits stops at the last element; the result still ends with
    // one null entry, as the 5 did above.
    a->getFieldsByRange("0-4000000000", &out);
    EXPECT_EQ(out, (std::vector<DataField*>{a->getObject(0), a->getObject(1), a->getObject(2), nullptr}));
}

TEST_F(Pool, NamedFieldsOfElements) {
    FeedArray* a = array("Team[3]:arr");
    RecordingHandler h("h", &log);
    a->DataField::registerHandler(&h);
    std::string s = "v";
    // Scalar setFieldData forms on the array itself are refused for a member name; only the vector
    // form with an index range writes element members.
    EXPECT_FALSE(a->setFieldData("score", &s));
    EXPECT_FALSE(a->setFieldData("score", "v"));
    EXPECT_FALSE(a->setFieldData("score", "v", 1));
    char one[] = "1", two[] = "2";
    std::vector<char*> values{one, two};
    // An end of -1 runs as far as there are values: two values over three elements write elements
    // 0-1, which the handler logs as "arr+[0-1]".
    EXPECT_TRUE(a->setFieldData("score", &values, 0, -1));
    EXPECT_TRUE(a->setFieldData("name", &values, 1, 2));
    // A negative start and a range beyond the last element are both refused, and neither adds to
    // the log.
    EXPECT_FALSE(a->setFieldData("name", &values, -1, 2));
    EXPECT_FALSE(a->setFieldData("name", &values, 3, 4));
    EXPECT_EQ(log, (std::vector<std::string>{"h:arr+[0-1]", "h:arr+[1-2]"}));

    char* none = const_cast<char*>("-");
    std::vector<char*> read(3, none);
    // Reading with end -1 fills all three slots; element 2 was never written and still holds "0".
    EXPECT_TRUE(a->getFieldData("score", &read, 0, -1));
    EXPECT_STREQ(read[0], "1");
    EXPECT_STREQ(read[1], "2");
    EXPECT_STREQ(read[2], "0");
    // A member name with no index reads element 0.
    EXPECT_EQ(text(a, "score"), "1");
    a->DataField::unregisterHandler(&h);
}

TEST_F(Pool, CopyBetweenArraysGoesElementByElement) {
    FeedArray* a = array("Team[3]:a");
    FeedArray* b = array("Team[2]:b");
    pool->setFieldData("b[1]/score", "7");
    // With these arguments b[1]'s score of 7 lands in a[0], while a[1] keeps its default; the copy
    // goes element by element.
    EXPECT_TRUE(a->copyData(b, 1, -5, -1));
    EXPECT_EQ(text(pool, "a[0]/score"), "7");
    EXPECT_EQ(text(pool, "a[1]/score"), "0");
    // Copying from a plain string field into an array is refused.
    EXPECT_FALSE(a->copyData(pool->getField("string:v", 0, 1), 0, 0, -1));
}

TEST_F(Pool, ObjectHandlersBindOutward) {
    pool->getField("string:outer", 0, 1);
    pool->getField("node:s/Team:t", 0, 1);
    pool->getField("node:s/string:near", 0, 1);
    auto* t = dynamic_cast<FeedObject*>(pool->getField("s/t", 0, 1));
    ASSERT_NE(t, nullptr);
    RecordingHandler h("h", &log);

    // t has a score member, so the handler binds to that member.
    ASSERT_TRUE(t->registerHandler("score", &h, 0));
    DataField* score = pool->getField("s/t/score", 0, 1);
    EXPECT_EQ(h.getField(), score);
    // Registering the same handler again moves it; near is not a Team member, so the name is
    // looked up outward in t's parent s.
    ASSERT_TRUE(t->registerHandler("near", &h, 0));
    EXPECT_EQ(h.getField(), pool->getField("s/near", 0, 1));
    // The member the handler left stays in its object.
    EXPECT_EQ(t->findChild("score"), score);
    EXPECT_EQ(score->getParent(), t);
    // Neither t nor s has outer, so the search continues to the root.
    ASSERT_TRUE(t->registerHandler("outer", &h, 0));
    EXPECT_EQ(h.getField(), pool->getField("outer", 0, 1));
    // fresh exists nowhere, so the field is created at the root and not inside t.
    ASSERT_TRUE(t->registerHandler("fresh", &h, 0));
    DataField* fresh = pool->findChild("fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(h.getField(), fresh);
    EXPECT_EQ(t->findChild("fresh"), nullptr);

    // Leaving a field made only for this handler deletes it.
    ASSERT_TRUE(t->registerHandler("name", &h, 0));
    EXPECT_EQ(pool->findChild("fresh"), nullptr);

    // A member stays, value and all, when its last handler leaves.
    pool->setFieldData("s/t/name", "kept");
    EXPECT_TRUE(t->unregisterHandler(&h));
    EXPECT_EQ(text(pool, "s/t/name"), "kept");
    // After the first unregister the handler is no longer bound, so a second call reports false.
    EXPECT_FALSE(t->unregisterHandler(&h));
}

TEST_F(Pool, ArrayTypeChanges) {
    FeedArray* a = array("Team[2]:arr");
    RecordingHandler ha("arr", &log), h0("e0", &log);
    a->DataField::registerHandler(&ha);
    a->getObject(0)->DataField::registerHandler(&h0);

    // Retyping through a path changes every element to Point; element 0's handler hears it twice,
    // and the array's handler hears it once, last.
    pool->getField("Point:arr", 0, 1);
    EXPECT_STREQ(a->getObjectTypeName(), "Point");
    EXPECT_EQ(text(pool, "arr[1]/x"), "0");
    EXPECT_EQ(log, (std::vector<std::string>{"e0:Team-#0 type Point", "e0:Team-#0 type Point", "arr:arr type Point"}));

    log.clear();
    // An unknown type name leaves no type object, tells only the array's handler, and leaves the
    // elements unchanged.
    a->setObjectType("Unknown");
    EXPECT_EQ(a->getObjectType(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"arr:arr type Unknown"}));
    EXPECT_EQ(text(pool, "arr[1]/x"), "0");  // elements stay as they were
    a->DataField::unregisterHandler(&ha);
    a->getObject(0)->DataField::unregisterHandler(&h0);
}

// A handler that asks for an array gets one; sized and typed, its elements take
// handlers registered at their index.
class ArrayHandler : public RecordingHandler {
public:
    using RecordingHandler::RecordingHandler;
    // The field type the handler reports makes the pool create an array for it when it registers.
    DataType* getFieldType() override { return FeedArray::getClassType(); }
};

TEST_F(Pool, HandlerMadeArrayBindsItsElements) {
    ArrayHandler owner("owner", &log);
    RecordingHandler child("child", &log);
    ASSERT_TRUE(pool->registerHandler("list", &owner, 0));
    // The pool sizes the array made for the handler through its field name.
    ASSERT_TRUE(pool->setFieldSize("list", 3));
    auto* list = dynamic_cast<FeedArray*>(owner.getField());
    ASSERT_NE(list, nullptr);
    list->setObjectType("Team");
    // The index argument binds child to element 1's member, and the full path shows it.
    ASSERT_TRUE(list->registerHandler("name", &child, 1));
    EXPECT_STREQ(child.getField()->getFullPath(), "list[1]/name");
    // An assignment parsed as a command reaches the element handler as a change of name.
    pool->parseCommand("list[1]/name = bob", 0);
    EXPECT_EQ(log.back(), "child:name+");
    list->unregisterHandler(&child);
    pool->unregisterHandler(&owner);
}

TEST_F(Pool, RootOfAnyField) {
    DataField* f = pool->getField("node:a/node:b/string:c", 0, 1);
    // findRoot walks up through the nodes to the pool; a field with no parent has no root.
    EXPECT_EQ(Fontis::findRoot(f), pool);
    DataValue loose("loose");
    EXPECT_EQ(Fontis::findRoot(&loose), nullptr);
    EXPECT_STREQ(pool->getTypeName(), "Fontis");
    EXPECT_TRUE(pool->isOfType(FeedStructure::getClassType()));
}

}  // namespace
