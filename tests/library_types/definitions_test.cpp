// The definition-file language, read straight into a types table.
#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "fontis/DataBaseType.h"
#include "fontis/FeedObjectType.h"

using test_support::CoutCapture;
using test_support::printed;

namespace {

const char* kPointLine = "Point = { string x=0; string y=0; };\nLine = { Point a; Point b[2]; };\n";

struct Decl {
    std::string type, name, def;
    int size;
};

std::vector<Decl> declsOf(const FeedObjectTypesTable& t, const char* type) {
    std::vector<Decl> out;
    if (FeedObjectType* ty = t.find(type))
        for (FeedObjectField* f : ty->fields())
            out.push_back({f->getType(), f->getName(), f->getDefaultValue(), f->getSize()});
    return out;
}

bool operator==(const Decl& a, const Decl& b) {
    return a.type == b.type && a.name == b.name && a.def == b.def && a.size == b.size;
}

class Definitions : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::capturePrints();
        DataBaseType::setIndent(0);
    }
    FeedObjectTypesTable table;
};

TEST_F(Definitions, PointAndLine) {
    table.parseDefinitions(kPointLine);
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(declsOf(table, "Point"), (std::vector<Decl>{{"string", "x", "0", 1}, {"string", "y", "0", 1}}));
    EXPECT_EQ(declsOf(table, "Line"), (std::vector<Decl>{{"Point", "a", "", 1}, {"Point", "b", "", 2}}));
    EXPECT_EQ(printed(), "\t\tCreating type: Point\n\t\tCreating type: Line\n");
}

TEST_F(Definitions, UnknownTypeIsReportedAndSkipped) {
    CoutCapture out;
    table.parseDefinitions("Line = { Point a; string s; };\nPoint = { string x; };");
    EXPECT_EQ(declsOf(table, "Line"), (std::vector<Decl>{{"string", "s", "", 1}}));
    EXPECT_EQ(out.text(),
              "\nThe line below will be ignored. Probably the variable type is not defined. \n"
              "line : \"Point a;\"\n");
}

TEST_F(Definitions, DeclarationSyntax) {
    struct Case {
        const char* body;
        Decl expected;
    } cases[] = {
        {"T = { string x = 5; };", {"string", "x ", "5", 1}},
        {"T = { string x=5; };", {"string", "x", "5", 1}},
        {"T = { string v[3] = a,b; };", {"string", "v", "a,b", 3}},
        {"T = { string v[0]; };", {"string", "v", "", 1}},
        {"T = {\n # note\n string y; };", {"string", "y", "", 1}},
        {"T = { string z; // string gone;\n };", {"string", "z", "", 1}},
    };
    for (const Case& c : cases) {
        FeedObjectTypesTable t;
        t.parseDefinitions(c.body);
        EXPECT_EQ(declsOf(t, "T"), std::vector<Decl>{c.expected}) << c.body;
    }
}

TEST_F(Definitions, CommentsAndStatementsWithoutBody) {
    table.parseDefinitions(
        "# header line\nA = { string a; };\nnot a statement;\n// B = { string b; };\nC = no braces;");
    ASSERT_EQ(table.size(), 2);
    EXPECT_NE(table.find("A"), nullptr);
    EXPECT_EQ(table.find("B"), nullptr);
    ASSERT_NE(table.find("C"), nullptr);
    EXPECT_TRUE(table.find("C")->fields().empty());
}

TEST_F(Definitions, ExistingTypeGrowsButNeverContainsItself) {
    table.parseDefinitions(kPointLine);
    printed().clear();
    table.parseDefinitions("Point = { string z; Point self; Line l; };");
    EXPECT_EQ(declsOf(table, "Point"),
              (std::vector<Decl>{{"string", "x", "0", 1}, {"string", "y", "0", 1}, {"string", "z", "", 1}}));
    EXPECT_NE(printed().find("Existing type: Point"), std::string::npos);
    EXPECT_NE(printed().find("field self of type Point refused"), std::string::npos);
    EXPECT_NE(printed().find("field l of type Line refused"), std::string::npos);
}

TEST_F(Definitions, OversizedDeclarationsAreRefused) {
    table.parseDefinitions(
        "P = { string x; };\nT = { string v[100001]; P p[10001]; P q[99999999999]; string ok[100000]; };");
    EXPECT_EQ(declsOf(table, "T"), (std::vector<Decl>{{"string", "ok", "", 100000}}));
}

TEST_F(Definitions, TableDump) {
    table.parseDefinitions(kPointLine);
    table.sortByName();
    std::ostringstream out;
    table.dump(out);
    EXPECT_EQ(out.str(),
              "Type Line {\n"
              "\tPoint a{\n\t\tValue x;\n\t\tValue y;\n\t};\n"
              "\tArray<Point> b[2]{\n\t\tValue x;\n\t\tValue y;\n\t};\n"
              "};\n"
              "Type Point {\n\tValue x;\n\tValue y;\n};\n");
}

TEST_F(Definitions, XmlQuotesTheTypeName) {
    table.parseDefinitions(kPointLine);
    std::ostringstream out;
    table.find("Point")->dumpXML(out);
    EXPECT_EQ(out.str(), "<TYPE name=\"Point\">\n\t<string>x</string>\n\n\t<string>y</string>\n\n</TYPE>\n");
}

TEST_F(Definitions, FieldsDescriptionIsSortedAndOwned) {
    // A repeated name is refused: the first declaration stays.
    table.parseDefinitions("P = { string x; };\nT = { string b; P a[4]; string b[2]; };");
    EXPECT_EQ(table.find("T")->getFieldsDescription(), "P \t a[4];\nstring \t b;\n");
}

// Long definition texts cost work in proportion to their length: the checks of
// every member read (its name not yet declared, the type not too large, not
// holding itself) and of every type read (its name known) must not look at every
// declaration read before it.
TEST_F(Definitions, LongTextsCostLinearWork) {
    struct Case {
        const char* name;
        std::string text;
        int types;
        std::string checked;  // a type read last, with this many members
        int members;
    };
    const int n = 40000;
    Case cases[] = {{"many members of one type", "Point = { string x; string y; };\nBig = {", 2, "Big", 30000},
                    {"many types", "Point = { string x; string y; };\n", n + 1, "T39999", 2}};
    for (int i = 0; i < 30000; ++i) cases[0].text += " Point p" + std::to_string(i) + ";";
    cases[0].text += " };\n";
    for (int i = 0; i < n; ++i) cases[1].text += "T" + std::to_string(i) + " = { Point p; string s; };\n";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeedObjectTypesTable t;
        const long long before = FeedObjectType::declarationsExamined();
        t.parseDefinitions(c.text);
        const long long examined = FeedObjectType::declarationsExamined() - before;
        ASSERT_EQ(t.size(), c.types);
        ASSERT_NE(t.find(c.checked.c_str()), nullptr);
        EXPECT_EQ(static_cast<int>(t.find(c.checked.c_str())->fields().size()), c.members);
        EXPECT_LE(examined, 4LL * 30000 + 4LL * n) << "declarations looked at while reading";
    }
}

TEST(ParseGetName, SplitsAtEquals) {
    char text[] = "  Team  = { string x; }";
    char* cursor = text;
    char name[100];
    ASSERT_TRUE(FeedObjectType::parseGetName(&cursor, name));
    EXPECT_STREQ(name, "Team");
    EXPECT_STREQ(cursor, "{ string x; }");
    char none[] = "no equals";
    cursor = none;
    EXPECT_FALSE(FeedObjectType::parseGetName(&cursor, name));
}

}  // namespace
