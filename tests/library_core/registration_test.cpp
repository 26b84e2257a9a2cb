#include <gtest/gtest.h>

#include <string>

#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "test_support/recording_handler.h"

namespace {

class CountedValue : public DataValue {
public:
    explicit CountedValue(const char* name) : DataValue(name) { setType(getClassType()); }
    ~CountedValue() override { ++deleted; }
    static int deleted;
    static DataType* classType;
    static DataType* getClassType() {
        if (!classType) classType = new DataClassType<CountedValue, DataValue>("CountedValue");
        return classType;
    }
};
int CountedValue::deleted = 0;
DataType* CountedValue::classType = nullptr;

// A handler whose missing field is made as a CountedValue, so tests see deletions.
class CountingHandler : public RecordingHandler {
public:
    using RecordingHandler::RecordingHandler;
    DataType* getFieldType() override { return CountedValue::getClassType(); }
};

class Registration : public ::testing::Test {
protected:
    void SetUp() override { CountedValue::deleted = 0; }
    void TearDown() override { root.deleteChildren(); }
    FeedStructure root{"root"};
};

TEST_F(Registration, MissingFieldIsCreatedAndGoesWithItsLastHandler) {
    CountingHandler h("h");
    ASSERT_TRUE(root.registerHandler("score", &h, 0));
    DataField* score = root.findChild("score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getType(), CountedValue::getClassType());
    EXPECT_EQ(h.getField(), score);
    EXPECT_TRUE(root.registerHandler("score", &h, 0));  // already there
    EXPECT_EQ(score->getNumHandlers(), 1);

    EXPECT_TRUE(root.unregisterHandler(&h));
    EXPECT_EQ(root.findChild("score"), nullptr);
    EXPECT_EQ(CountedValue::deleted, 1);
    EXPECT_FALSE(root.unregisterHandler(&h));  // on no field now
}

// A binding makes only a field a statement can write: a path's last name, in a
// plain structure that exists. Missing structures, a value's "members" and an
// object type's missing members are not made.
TEST_F(Registration, APathMakesItsLastNameOnlyInAPlainStructureThatExists) {
    RecordingHandler h("h");
    ASSERT_NE(root.getField("string:score", 0, 1), nullptr);
    ASSERT_NE(root.getField("node:league/node:home", 0, 1), nullptr);
    for (const char* path : {"lead/leader", "league/away/name", "score/x", "string:lead/leader", "Nope:x"}) {
        EXPECT_FALSE(root.registerHandler(path, &h, 0)) << path;
        EXPECT_EQ(h.getField(), nullptr) << path;
    }
    EXPECT_EQ(root.findChild("lead"), nullptr);  // no value "lead" made by "string:" on the way
    EXPECT_EQ(root.getNumFields(), 2);           // score and league, nothing under another name

    CountingHandler first("first"), second("second");
    ASSERT_TRUE(root.registerHandler("league/home/name", &first, 0));
    ASSERT_TRUE(root.registerHandler("league/home/name", &second, 0));
    DataField* name = root.getField("league/home/name", 0, 1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(first.getField(), name);
    EXPECT_EQ(second.getField(), name);  // not an orphan of the same name
    EXPECT_EQ(name->getType(), CountedValue::getClassType());

    name->setData("kept");
    root.unregisterHandler(&first);
    ASSERT_EQ(root.getField("league/home/name", 0, 1), name);  // the real child and its data stay
    EXPECT_EQ(*name->getData(0), "kept");
    root.unregisterHandler(&second);
    EXPECT_EQ(root.getField("league/home/name", 0, 1), nullptr);
    EXPECT_EQ(CountedValue::deleted, 1);
}

TEST_F(Registration, MovingToAnExistingFieldDeletesTheEmptiedOldOne) {
    CountingHandler h("h");
    root.registerHandler("old", &h, 0);
    auto* target = new DataValue("target");
    root.addField(target, 0);
    ASSERT_TRUE(root.registerHandler("target", &h, 0));
    EXPECT_EQ(h.getField(), target);
    EXPECT_EQ(root.findChild("old"), nullptr);
    EXPECT_EQ(CountedValue::deleted, 1);
}

TEST_F(Registration, MovingToAMissingPathReusesTheEmptiedField) {
    CountingHandler h("h");
    root.registerHandler("old", &h, 0);
    DataField* old = h.getField();
    ASSERT_TRUE(root.registerHandler("fresh", &h, 0));
    EXPECT_EQ(h.getField(), old);
    EXPECT_STREQ(old->getName(), "fresh");
    EXPECT_EQ(root.findChild("fresh"), old);
    EXPECT_EQ(root.findChild("old"), nullptr);
    EXPECT_EQ(CountedValue::deleted, 0);
}

TEST_F(Registration, FieldsMadeByPathsOutliveTheirHandlers) {
    RecordingHandler h("h");
    ASSERT_NE(root.getField("node:league/string:score", 0, 1), nullptr);
    ASSERT_TRUE(root.registerHandler("league/score", &h, 0));
    root.setFieldData("league/score", "3");
    EXPECT_EQ(h.log().back().changed, true);
    root.unregisterHandler(&h);
    std::string out;
    ASSERT_TRUE(root.getFieldData("league/score", &out));
    EXPECT_EQ(out, "3");
}

TEST_F(Registration, HandlerOnAStructureMovesIntoItSafely) {
    auto* node = static_cast<FeedStructure*>(root.getField("node:team", 0, 1));
    ASSERT_NE(node, nullptr);
    node->DataField::unregisterAllHandlers();  // no keep-alive: the handler is its only one
    RecordingHandler h("h");
    node->DataField::registerHandler(&h);
    ASSERT_TRUE(node->registerHandler("member", &h, 0));
    DataField* member = node->findChild("member");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(h.getField(), member);
    EXPECT_EQ(root.findChild("team"), node);  // the structure stayed where it was
    EXPECT_EQ(member->getParent(), node);
}

// Names a statement would read as something else: a broadcast, a typed
// segment, an index, a step up, a statement's end, or blanks a statement's
// path loses.
TEST_F(Registration, NamesNoStatementReachesAreRefused) {
    RecordingHandler h("h");
    for (const char* path : {"*", "*x", "a/*", "x/../*", "x*y", "a;b", "a=b", "Nope:x", "x[2]", " x", "x "}) {
        EXPECT_FALSE(root.registerHandler(path, &h, 0)) << path;
    }
    EXPECT_EQ(root.getNumFields(), 0);
    EXPECT_EQ(h.getField(), nullptr);
    EXPECT_FALSE(root.registerHandler(nullptr, &h, 0));
    EXPECT_FALSE(root.registerHandler("x", nullptr, 0));
}

TEST_F(Registration, FieldAccessByPath) {
    ASSERT_TRUE(root.setFieldData("string:v", "a"));
    ASSERT_TRUE(root.setFieldSize("v", 3));
    int n = 0;
    ASSERT_TRUE(root.getFieldSize("v", &n));
    EXPECT_EQ(n, 3);
    ASSERT_TRUE(root.setFieldData("v", "c", 2));
    std::string b = "b";
    ASSERT_TRUE(root.setFieldData("v", &b));
    char* text = nullptr;
    ASSERT_TRUE(root.getFieldData("v", &text));
    EXPECT_STREQ(text, "b");
    std::vector<char*> out;
    ASSERT_TRUE(root.getFieldData("v", &out, 1, -1));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_STREQ(out[1], "c");
    std::string x = "x";
    std::vector<char*> values{x.data()};
    ASSERT_TRUE(root.setFieldData("v", &values, 0, 1));
    EXPECT_STREQ(root.findChild("v")->getData(1)->c_str(), "x");

    EXPECT_FALSE(root.setFieldData("missing", "a"));
    EXPECT_FALSE(root.getFieldSize("missing", &n));

    // A node path has no text: reading it says so and leaves the output alone.
    root.getField("node:n", 0, 1);
    char* untouched = nullptr;
    EXPECT_FALSE(root.getFieldData("n", &untouched));
    EXPECT_EQ(untouched, nullptr);
    std::string keep = "keep";
    EXPECT_FALSE(root.getFieldData("n", &keep));
    EXPECT_EQ(keep, "keep");
}

}  // namespace
