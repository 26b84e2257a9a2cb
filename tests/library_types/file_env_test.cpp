// Object types from FT_OBJECTS_FILE, with FT_DUMP_CONFIG: loading, typed creation,
// type queries and re-reading.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"

using test_support::printed;

namespace {

// Point has two members defaulting to "0". Line holds one Point, an array of two Points and a
// three-element value array whose default is "t".
const char* kTypes =
    "// shapes\n"
    "Point = { string x=0; string y=0; };\n"
    "Line = { Point a; Point b[2]; string tag[3] = t; };\n";

class FileEnv : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test_support::writeTypesFile("types.ft", kTypes);
        setenv("FT_DUMP_CONFIG", "1", 1);
        // With the folder and path variables unset, only the types file is read.
        unsetenv("FT_OBJECTS_DIR");
        unsetenv("FT_OBJECTS_PATH");
        test_support::capturePrints();
        // The types dump printed during init is indented, so the indent must start at 0 for the
        // expected text to match.
        DataBaseType::setIndent(0);
        // Init runs once per suite, so every test shares these types and the printed log.
        FeedObject::init();
    }
};

TEST_F(FileEnv, ReadsOnceAndPrintsTheLogAndTypes) {
    const std::string expectedTail =
        "Reading config file : types.ft\n"
        "Type Line {\n"
        "\tPoint a{\n\t\tValue x;\n\t\tValue y;\n\t};\n"
        "\tArray<Point> b[2]{\n\t\tValue x;\n\t\tValue y;\n\t};\n"
        "\tArray<Value> tag[3];\n"
        "};\n"
        "Type Point {\n\tValue x;\n\tValue y;\n};\n\n";
    // The log ends with the file name, then each type in name order (Line before Point), then an
    // empty line.
    const std::string& log = printed();
    ASSERT_GE(log.size(), expectedTail.size());
    EXPECT_EQ(log.substr(log.size() - expectedTail.size()), expectedTail);
    EXPECT_NE(log.find("FeedObject: Reading configuration file: types.ft\n"), std::string::npos);
}

TEST_F(FileEnv, LineObjectHasItsMembers) {
    FeedObject* line = FeedObject::createObject("Line", "l");
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->getObjectTypeName(), "Line");
    char* text = nullptr;
    ASSERT_TRUE(line->getFieldData("a/x", &text));
    EXPECT_STREQ(text, "0");
    auto* b = dynamic_cast<FeedArray*>(line->findChild("b"));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getSize(), 2);
    // Array elements are named "<type>-#<index>".
    EXPECT_STREQ(b->getObject(1)->getName(), "Point-#1");
    ASSERT_TRUE(b->getObject(1)->getFieldData("y", &text));
    EXPECT_STREQ(text, "0");
    // A declared default fills every element of a value array.
    EXPECT_EQ(test_support::dumpOf(line->findChild("tag")), "tag[0-2]=t,t,t;");
    line->deleteChildren();
    delete line;
}

TEST_F(FileEnv, TypeChangesNotify) {
    std::vector<std::string> log;
    test_support::RecordingHandler h("h", &log);
    FeedObject* o = FeedObject::createObject("Point", "o");
    o->DataField::registerHandler(&h);
    o->setObjectType("Point");  // the type it has: nothing rebuilt, nobody told
    EXPECT_TRUE(log.empty());
    o->setObjectType("Line");
    // The one change to Line reaches the handler twice with the same message.
    EXPECT_EQ(log, (std::vector<std::string>{"h:o type Line", "h:o type Line"}));
    EXPECT_NE(o->findChild("b"), nullptr);
    // Retyping rebuilds the members: Line's b now exists and Point's x is gone.
    EXPECT_EQ(o->findChild("x"), nullptr);
    o->setObjectType("NoSuchType");
    // An unknown type name leaves the object's current type in place.
    EXPECT_STREQ(o->getObjectTypeName(), "Line");
    o->DataField::unregisterHandler(&h);
    o->deleteChildren();
    delete o;
}

TEST_F(FileEnv, TypeQueries) {
    std::vector<char*> names;
    FeedObject::getTypeNames(&names);
    // Exactly the two types of kTypes are known, listed in name order.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0], "Line");
    EXPECT_STREQ(names[1], "Point");
    std::vector<char*> fields;
    FeedObject::getTypeFieldNames("Line", &fields);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_STREQ(fields[2], "tag");
    // Each member is described as "type \t name", with "[size]" added for arrays, one per line.
    EXPECT_EQ(FeedObject::getTypeFieldsDescription("Line"), "Point \t a;\nPoint \t b[2];\nstring \t tag[3];\n");
    EXPECT_EQ(FeedObject::getTypeFieldsDescription("Nope"), "");
    EXPECT_EQ(FeedObject::createObject("Nope", "n"), nullptr);
    // A request for 10001 Point elements is refused and returns null.
    EXPECT_EQ(FeedObject::createArray("Point", "big", 10001), nullptr);
}

TEST_F(FileEnv, RereadingKeepsOldTypesAlive) {
    FeedObject* before = FeedObject::createObject("Line", "before");
    FeedObjectType* oldLine = before->getObjectType();
    test_support::writeFile("types.ft", "Point = { string x; };\nLine = { Point a; string extra; };\n");
    // Re-reading builds new type objects, while objects made before keep pointing at the old ones.
    FeedObject::readConfigFiles();
    FeedObjectType* newLine = FeedObject::getObjectTypeByName("Line");
    ASSERT_NE(newLine, nullptr);
    EXPECT_NE(newLine, oldLine);
    // The old type is still whole: its name and declarations can be read.
    EXPECT_STREQ(before->getObjectTypeName(), "Line");
    // The old Line still has its three original members, not the two of the new file.
    EXPECT_EQ(oldLine->fields().size(), 3u);
    FeedObject* after = FeedObject::createObject("Line", "after");
    // Objects created after the re-read get the new member extra.
    EXPECT_NE(after->findChild("extra"), nullptr);
    test_support::writeFile("types.ft", kTypes);
    // The original types are written back and re-read, so the suite ends with the types from
    // kTypes loaded.
    FeedObject::readConfigFiles();
    before->deleteChildren();
    after->deleteChildren();
    delete before;
    delete after;
}

}  // namespace
