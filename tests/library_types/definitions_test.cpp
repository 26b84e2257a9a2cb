// The definition-file language, read straight into a types table.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

#include "TestSupport.h"
#include "fontis/DataBaseType.h"
#include "fontis/FeedObjectType.h"
#include "fontis/Limits.h"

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
// declaration read before it, nor at every type when one is declared again, nor
// again and again at the types holding a type declared again and again.
TEST_F(Definitions, LongTextsCostLinearWork) {
    struct Case {
        const char* name;
        std::string text;
        int types;
        std::string checked;  // a type read last, with this many members
        int members;
        long long examined;  // at most this many declarations looked at, and twice as many steps in all
    };
    const int n = 40000, m = 30000, again = 10000;
    // count lines, line(i) each.
    const auto lines = [](int count, const auto& line) {
        std::string text;
        for (int i = 0; i < count; ++i) text += line(std::to_string(i));
        return text;
    };
    const auto member = [](const std::string& i) { return " Point p" + i + ";"; };
    const auto holdsPoint = [](const std::string& i) { return "T" + i + " = { Point p; string s; };\n"; };
    Case cases[] = {
        {"many members of one type", "Point = { string x; string y; };\nBig = {" + lines(m, member) + " };\n", 2, "Big",
         m, 4LL * m},
        {"many types", "Point = { string x; string y; };\n" + lines(n, holdsPoint), n + 1, "T39999", 2, 4LL * n},
        // Other types first: a type declared again is checked against the types that
        // hold it, not against every type.
        {"one type declared again and again",
         "Point = { string x; };\nR = { string r; };\n" + lines(again, holdsPoint) +
             lines(again, [](const std::string& i) { return "R = { Point r" + i + "; };\n"; }),
         again + 2, "R", again + 1, 8LL * again},
        {"one type declared again with the same members",
         "Point = { string x; };\nR = { string r; };\n" + lines(again, holdsPoint) +
             lines(again, [](const std::string&) { return std::string("R = { string r; };\n"); }),
         again + 2, "R", 1, 8LL * again},
        // Every type holds Point: declared again, its members are checked against what
        // each holder of it may still take, at once for all of them.
        {"a type many hold declared again",
         "Point = { string x; string y; };\n" + lines(n, holdsPoint) + "Point = {" +
             lines(m, [](const std::string& i) { return " string z" + i + ";"; }) + " };\n",
         n + 1, "Point", m + 2, 4LL * n + 2LL * m},
        {"a type many hold declared again and again",
         "Point = { string x; string y; };\n" + lines(again, holdsPoint) +
             lines(again, [](const std::string& i) { return "Point = { string z" + i + "; };\n"; }),
         again + 1, "Point", again + 2, 8LL * again},
        // Declared in turn with another type: what one changes, the other does not
        // look at.
        {"two types declared again in turn, one held by many",
         "P = { string p; };\nU = { string u; };\n" +
             lines(again, [](const std::string& i) { return "T" + i + " = { P p; };\n"; }) +
             lines(again,
                   [](const std::string& i) { return "P = { string p" + i + "; };\nU = { string u" + i + "; };\n"; }),
         again + 2, "U", again + 1, 8LL * again},
        // ... and both held by every other type, their members refused: what holds
        // them does not change.
        {"two types many hold declared again in turn, refused",
         "P = { string p[99000]; };\nU = { string u[99000]; };\n" +
             lines(again, [](const std::string& i) { return "T" + i + " = { P p; U u; };\n"; }) +
             lines(again,
                   [](const std::string& i) {
                       return "P = { string p" + i + "[5000]; };\nU = { string u" + i + "[5000]; };\n";
                   }),
         again + 2, "U", 1, 8LL * again},
        // Types each declared again with a member holding the type that holds them,
        // refused: each leaves a growth at that type, which later measures of it need
        // not look at.
        {"types one holds declared again holding it, refused",
         lines(again, [](const std::string& i) { return "S" + i + " = { string x; };\n"; }) + "T = {" +
             lines(again, [](const std::string& i) { return " S" + i + " a" + i + ";"; }) + " };\n" +
             lines(again, [](const std::string& i) { return "S" + i + " = { T z; };\n"; }),
         again + 1, "T", again, 8LL * again},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeedObjectTypesTable t;
        const long long before = FeedObjectType::declarationsExamined();
        const long long workBefore = FeedObjectType::typeChecksWork();
        EXPECT_TRUE(t.parseDefinitions(c.text));
        const long long examined = FeedObjectType::declarationsExamined() - before;
        const long long work = FeedObjectType::typeChecksWork() - workBefore;
        ASSERT_EQ(t.size(), c.types);
        ASSERT_NE(t.find(c.checked.c_str()), nullptr);
        EXPECT_EQ(static_cast<int>(t.find(c.checked.c_str())->fields().size()), c.members);
        EXPECT_LE(examined, c.examined) << "declarations looked at while reading";
        EXPECT_LE(work, 2 * c.examined) << "steps taken while reading";
        // Once measured, a type measures again in a few steps.
        const FeedObjectType* checked = t.find(c.checked.c_str());
        checked->instanceSize(&t);
        const long long measuredBefore = FeedObjectType::typeChecksWork();
        checked->instanceSize(&t);
        EXPECT_LE(FeedObjectType::typeChecksWork() - measuredBefore, 2) << "steps to measure " << c.checked;
    }
}

// count lines, line(i) each.
std::string lines(int count, const std::function<std::string(const std::string&)>& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line(std::to_string(i));
    return text;
}

// Two types that the same types all hold, declared again in turn with members they
// take: each turn brings every holder up to date, so the text would cost work in
// proportion to holders times turns. Past its bound the rest of the text is refused
// with a message naming where it stopped; the statements read before it stay, whole.
TEST_F(Definitions, TheWorkOfATextIsBoundedByItsLength) {
    const int holders = 500, turns = 500;
    const std::string text =
        "P = { string p; };\nU = { string u; };\n" +
        lines(holders, [](const std::string& i) { return "T" + i + " = { P p; U u; };\n"; }) +
        lines(turns,
              [](const std::string& i) { return "P = { string p" + i + "; };\nU = { string u" + i + "; };\n"; }) +
        "Last = { P p; };\n";
    const long long budget = fontis::definitionTextSteps(static_cast<long long>(text.size()), 0);
    const long long before = FeedObjectType::typeChecksWork();
    EXPECT_FALSE(table.parseDefinitions(text, "teams.ft"));
    const long long work = FeedObjectType::typeChecksWork() - before;

    // The statement that passes the bound is finished: it costs a few steps for
    // each holder.
    EXPECT_LE(work, budget + 16LL * holders);
    EXPECT_GT(work, budget);  // the shape does ask for more

    const std::regex said(R"(FeedObject: teams\.ft, line (\d+): type (\w+) and the rest of the text ignored, )"
                          R"(checking them would take more than the (\d+) steps allowed for (\d+) characters )"
                          R"(read into 0 types\.)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(printed(), m, said)) << printed().substr(printed().size() - 500);
    EXPECT_EQ(std::stoll(m[3]), budget);
    EXPECT_EQ(std::stoull(m[4]), text.size());
    // The line named is the statement refused first.
    std::istringstream in(text);
    std::string line;
    for (int n = std::stoi(m[1]); n > 0; --n) std::getline(in, line);
    EXPECT_EQ(line.rfind(m[2].str() + " = {", 0), 0u) << "line " << m[1] << ": " << line;

    // What was read before stays; what comes after is not read.
    EXPECT_EQ(table.size(), holders + 2);
    EXPECT_EQ(table.find("Last"), nullptr);
    EXPECT_EQ(printed().find("Creating type: Last"), std::string::npos);
    const long long taken = static_cast<long long>(table.find("P")->fields().size() + table.find("U")->fields().size());
    EXPECT_GT(taken, 2);
    EXPECT_LT(taken, 2 + 2LL * turns);
    for (const char* holder : {"T0", "T250", "T499"})
        EXPECT_EQ(table.find(holder)->instanceSize(&table), 2 + taken) << holder;
}

// Ordinary texts, however long, read whole: many types, types declared again in
// the shapes that cost little, a few types many hold declared again in turn, and
// short texts extending types that every type read before holds. Each case reads
// its texts in order into one table, as the files of a folder.
TEST_F(Definitions, OrdinaryTextsReadWhole) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        int types;
        std::string checked;  // a type read last, with this many members
        int members;
    };
    const auto holdsPoint = [](const std::string& i) { return "T" + i + " = { Point p; Team t; string s; };\n"; };
    const std::string base = "Point = { string x; string y; };\nTeam = { string name; Point at; };\n";
    const std::string bases = "A = { string a; };\nB = { string b; };\nC = { string c; };\nD = { string d; };\n";
    Case cases[] = {
        {"many types, each declared again",
         {base + lines(10000, holdsPoint) +
          lines(10000, [](const std::string& i) { return "T" + i + " = { string s2; Point q; };\n"; }) +
          lines(5000, [](const std::string& i) { return "Point = { string z" + i + "; };\n"; }) +
          lines(5000, [](const std::string& i) { return "Team = { string n" + i + "; };\n"; })},
         10002,
         "Team",
         5002},
        {"a few types many hold, declared again in turn",
         {base + lines(2000, holdsPoint) +
          lines(20,
                [](const std::string& i) {
                    return "Point = { string z" + i + "; };\nTeam = { string n" + i + "; };\n";
                })},
         2002,
         "Team",
         22},
        {"short texts after a long one",
         {bases + lines(20000, [](const std::string& i) { return "T" + i + " = { A a; B b; C c; D d; };\n"; }),
          "A = { string a2; };\nB = { string b2; };\nC = { string c2; };\nD = { string d2; };\n",
          lines(4,
                [](const std::string& i) {
                    return "D = { string dd" + i + "; };\nC = { string cc" + i + "; };\nB = { string bb" + i +
                           "; };\nA = { string aa" + i + "; };\n";
                })},
         20004,
         "A",
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printed().clear();
        FeedObjectTypesTable t;
        for (const std::string& text : c.texts) EXPECT_TRUE(t.parseDefinitions(text));
        EXPECT_EQ(printed().find("rest of the text ignored"), std::string::npos);
        ASSERT_EQ(t.size(), c.types);
        ASSERT_NE(t.find(c.checked.c_str()), nullptr);
        EXPECT_EQ(static_cast<int>(t.find(c.checked.c_str())->fields().size()), c.members);
    }
}

// Building an object goes one level down per nested object: objects nest at most
// 64 levels deep, also when a type that others hold takes a deeper member later.
TEST_F(Definitions, NestingIsBounded) {
    std::string text = "L0 = { string v; };\n";
    for (int i = 1; i <= 65; ++i) text += "L" + std::to_string(i) + " = { L" + std::to_string(i - 1) + " down; };\n";
    text += "B = { string v; };\nH1 = { B b; };\n";
    for (int i = 2; i <= 60; ++i) text += "H" + std::to_string(i) + " = { H" + std::to_string(i - 1) + " h; };\n";
    text += "B = { L4 five; };\nB = { L3 four; };\n";
    table.parseDefinitions(text);
    EXPECT_EQ(table.find("L64")->fields().size(), 1u);
    EXPECT_EQ(table.find("L65")->fields().size(), 0u);
    EXPECT_NE(printed().find("Type L65: field down refused, objects of type L65 would nest more than 64 levels deep."),
              std::string::npos)
        << printed();
    EXPECT_EQ(declsOf(table, "B"), (std::vector<Decl>{{"string", "v", "", 1}, {"L3", "four", "", 1}}));
    EXPECT_NE(printed().find("Type B: field five refused, objects of type H60 would nest more than 64 levels deep."),
              std::string::npos)
        << printed();
    EXPECT_EQ(table.find("H60")->instanceSize(&table), 60 + 1 + 4 + 1);
    EXPECT_EQ(table.find("L64")->instanceSize(&table), 65);
}

// Names and lines of a definition text reach the console with their control bytes
// escaped, in every message that shows them.
TEST_F(Definitions, MessagesShowControlBytesEscaped) {
    struct Case {
        std::string text;
        std::string said;
    } cases[] = {
        {"A\x1b[2J = { string x; };", "Creating type: A\\x1b[2J\n"},
        {"A\x1b = { string x; };\nA\x1b = { string y; };", "Existing type: A\\x1b\n"},
        {"A = { string x\x07; string x\x07; };", "line : \"string x\\x07;\""},
        {"A = { string v\x07[100001]; };", "Type A: field v\\x07 refused, 100001 elements"},
        {"A\x07 = { string x; };\nA\x07 = { A\x07 self; };",
         "Type A\\x07: field self of type A\\x07 refused, a type cannot contain itself."},
        {"P\x07 = { string s[100000]; };\nA = { P\x07 p\x07; };",
         "Type A: field p\\x07 refused, an object of type A would hold"},
        {"A = { B\x07 b; };", "line : \"B\\x07 b;\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        printed().clear();
        FeedObjectTypesTable t;
        test_support::CoutCapture out;
        t.parseDefinitions(c.text);
        const std::string all = printed() + out.text();
        EXPECT_NE(all.find(c.said), std::string::npos) << all;
        EXPECT_EQ(all.find_first_of("\x07\x1b"), std::string::npos) << all;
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
