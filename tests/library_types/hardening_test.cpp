// Faults found by fuzzing the pool: each case is the reproducer that hung, leaked or
// read freed memory before its fix, and checks the sound behaviour and its message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "fontis/DataExpression.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis/Limits.h"
#include "fontis/PoolDump.h"

using test_support::printed;

namespace {

bool saidIt(const std::string& text) { return printed().find(text) != std::string::npos; }

class Hardening : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string text =
            "Player = { string name; string number; };\n"
            "Team = { string name; string score=0; Player players[2]; };\n"
            "Point = { string x; };\n"
            "D = { Point b[2]; Point b[2]; string b; };\n"
            "P = { string s[100000]; };\n"
            "L = { P p[60]; string ok; };\n"
            "Q = { string s; };\n"
            "R = { Q q[10000]; };\n"
            "Q = { string t[50]; string u; };\n"
            "W = { string w[9999]; };\n";
        // Deep0 .. Deep64: objects of Deep64 nest as deep as a type may.
        text += "Deep0 = { string v=innermost; };\n";
        for (int i = 1; i <= fontis::kMaxNestingDepth; ++i)
            text += "Deep" + std::to_string(i) + " = { Deep" + std::to_string(i - 1) + " down; };\n";
        test_support::writeTypesFile("hardening_types.ft", text);
        test_support::capturePrints();
        test_support::CoutCapture out;
        FeedObject::init();
        readingLog() = out.text() + printed();
    }
    // What reading the definitions printed.
    static std::string& readingLog() {
        static std::string text;
        return text;
    }
    void SetUp() override {
        pool = new Fontis("Fontis");
        printed().clear();
    }
    void TearDown() override {
        pool->deleteChildren();
        delete pool;
    }
    std::string valueOf(const char* path) {
        char* text = nullptr;
        return pool->getFieldData(path, &text) && text ? text : "(none)";
    }
    Fontis* pool = nullptr;
};

// Names made by typed segments keep their blanks; a broadcast must not read " *a" as
// another broadcast once the statement it builds is trimmed (this text never ended).
TEST_F(Hardening, BroadcastSkipsNamesThatReadAsAnotherPath) {
    pool->parseCommand("string: *a=1;string: *b=1;string:c=1;*=2", 0);
    EXPECT_EQ(valueOf("c"), "2");
    EXPECT_EQ(dynamic_cast<DataValue*>(pool->findChild(" *a"))->getData(0)->c_str(), std::string("1"));
    EXPECT_EQ(dynamic_cast<DataValue*>(pool->findChild(" *b"))->getData(0)->c_str(), std::string("1"));
    // Trailing blanks and a name holding "=" are other paths too.
    pool->parseCommand("string:d =1;*=3", 0);
    EXPECT_EQ(valueOf("c"), "3");
}

// A broadcast's statements at all levels together are bounded per command text.
TEST_F(Hardening, BroadcastStopsAfterItsBudget) {
    constexpr int kNodes = 400;
    constexpr int kValues = fontis::kMaxBroadcastWrites / kNodes + 10;
    for (int n = 0; n < kNodes; ++n) {
        auto* node = new FeedStructure(("n" + std::to_string(n)).c_str());
        pool->addField(node, -1);
        for (int v = 0; v < kValues; ++v) node->addField(new DataValue(("v" + std::to_string(v)).c_str()), -1);
    }
    pool->parseCommand("*/*=w", 0);
    EXPECT_TRUE(saidIt("broadcasts and followers stopped after 100000 statements")) << printed();
    int written = 0;
    for (int n = 0; n < kNodes; ++n)
        for (int v = 0; v < kValues; ++v)
            written += valueOf(("n" + std::to_string(n) + "/v" + std::to_string(v)).c_str()) == "w";
    // Each node's own statement counts too.
    EXPECT_GE(written, fontis::kMaxBroadcastWrites - kNodes);
    EXPECT_LT(written, fontis::kMaxBroadcastWrites);
    // The next text has a budget of its own.
    pool->parseCommand("n9/*=z", 0);
    EXPECT_EQ(valueOf("n9/v0"), "z");

    // Follower nodes repeat every statement of their source: they count too.
    printed().clear();
    std::string links;
    for (int n = 1; n < kNodes; ++n) links += "n" + std::to_string(n) + " = n0;";
    pool->parseLinkCommand(links.c_str());
    pool->parseCommand("n0/*=f", 0);
    EXPECT_TRUE(saidIt("broadcasts and followers stopped after 100000 statements")) << printed();
    EXPECT_EQ(valueOf("n0/v0"), "f");
}

// An expression whose host field lies inside objects that a pool command retypes: the
// expression's references keep the host node alive (detached), so the next evaluation
// reads no freed memory.
TEST_F(Hardening, ExpressionHostNodeSurvivesRetype) {
    pool->parseCommand("Team[2]:teams/name=T", 0);
    DataField* host = pool->getField("teams[1]/players[0]/name", 0, 1);
    ASSERT_NE(host, nullptr);
    host->setData("Ann");
    DataExpression e;
    e.setHostField(pool, host);
    e.parse("<$(name)|$(PARENT)>");
    EXPECT_NE(std::string(e.evaluate(0)).find("<Ann|"), std::string::npos);
    pool->parseCommand("Player:teams/name=x;", 0);
    EXPECT_EQ(valueOf("teams[0]/name"), "x");
    EXPECT_EQ(e.getHostNode()->getParent(), nullptr);
    e.evaluate(0);
    e.parse("$(FIELD_NAME) $(name)");
    e.evaluate(0);
}

// Typed segments of one command text create at most kMaxCreatedPerCommand values and
// objects; past it a clear message, and nothing more is made. (The reproducer, twenty
// "Team[10000]:aN/name=x" in one datagram, is in the pool command fuzz corpus; W costs
// as much per object as a Team[1000] and is quick to build.)
TEST_F(Hardening, CommandTextCreatesWithinItsBudget) {
    pool->parseCommand("W[10]:a0/w=x;W[10]:a1/w=x;W[1]:a2/w=x;string:after=1", 0);
    EXPECT_NE(pool->findChild("a0"), nullptr);
    EXPECT_NE(pool->findChild("a1"), nullptr);
    EXPECT_EQ(pool->findChild("a2"), nullptr);
    EXPECT_TRUE(
        saidIt("array \"a2\" of type W refused, it would create 10000 values and objects (0 left of "
               "200000 per command text)"))
        << printed();
    EXPECT_EQ(valueOf("a1[0]/w"), "x");
    EXPECT_EQ(valueOf("after"), "1");
    // The next text has a budget of its own.
    pool->parseCommand("W:a2/w=y", 0);
    EXPECT_EQ(valueOf("a2/w"), "y");

    // A retype costs as much as making the objects anew.
    printed().clear();
    pool->parseCommand("W[10]:b/w=y;Point:b/x=p;W:b/w=t", 0);
    EXPECT_TRUE(saidIt("retyped array \"b\" of type W refused")) << printed();
    EXPECT_EQ(dynamic_cast<FeedArray*>(pool->findChild("b"))->getObjectTypeName(), std::string("Point"));

    // A data request's names are paths too: one request, one budget.
    printed().clear();
    DataRequestText(pool, "W[10]:c0;W[10]:c1;W[10]:c2");
    EXPECT_NE(pool->findChild("c1"), nullptr);
    EXPECT_EQ(pool->findChild("c2"), nullptr);
    EXPECT_TRUE(saidIt("array \"c2\" of type W refused")) << printed();
}

// An array made by a typed segment inside an object goes with it when the object is
// retyped (it was left detached and never freed).
TEST_F(Hardening, RetypeFreesTheArraysItDetaches) {
    DataHandler watcher("w");
    pool->parseCommand("Team:o/Team[100]:sub/name=x;", 0);
    DataField* sub = pool->getField("o/sub", 0, 1);
    ASSERT_NE(sub, nullptr);
    sub->DataField::registerHandler(&watcher);
    pool->parseCommand("Player:o/name=y;", 0);
    EXPECT_EQ(watcher.getField(), nullptr);
    EXPECT_EQ(valueOf("o/name"), "y");
}

// A repeated member name is refused with the line that declares it; an array frees
// its elements when it is deleted.
TEST_F(Hardening, DuplicateMemberRefusedAndArraysFreeTheirElements) {
    FeedObjectType* d = FeedObject::getObjectTypeByName("D");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->fields().size(), 1u);
    EXPECT_EQ(d->fields()[0]->getSize(), 2);
    EXPECT_NE(readingLog().find("Its field name is already declared in this type. \nline : \"Point b[2];\""),
              std::string::npos)
        << readingLog();
    EXPECT_NE(readingLog().find("line : \"string b;\""), std::string::npos) << readingLog();

    FeedObjectType point("Point2");
    point.addField(new FeedObjectField);
    EXPECT_FALSE(point.addField(new FeedObjectField));
    EXPECT_TRUE(saidIt("field No name refused, the name is already declared")) << printed();

    DataHandler watcher("w");
    FeedArray* a = FeedObject::createArray("Point", "points", 2);
    ASSERT_NE(a, nullptr);
    a->getField("x", 1, 1)->registerHandler(&watcher);
    delete a;
    EXPECT_EQ(watcher.getField(), nullptr);
}

// Declared sizes multiply through nesting: a type past kMaxTypeSize is refused, also
// when a type it holds grows by a later declaration.
TEST_F(Hardening, TypeSizeIsBoundedThroughNesting) {
    FeedObjectType* l = FeedObject::getObjectTypeByName("L");
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->fields().size(), 1u);
    EXPECT_STREQ(l->fields()[0]->getName(), "ok");
    EXPECT_NE(readingLog().find("Type L: field p refused, an object of type L would hold more than 100000"),
              std::string::npos)
        << readingLog();
    EXPECT_EQ(FeedObject::getObjectTypeByName("P")->instanceSize(FeedObject::getTypesTable()), 100000);

    FeedObjectType* q = FeedObject::getObjectTypeByName("Q");
    ASSERT_EQ(q->fields().size(), 2u);  // s and u; t[50] would make R too large
    EXPECT_STREQ(q->fields()[1]->getName(), "u");
    EXPECT_EQ(FeedObject::getObjectTypeByName("R")->instanceSize(FeedObject::getTypesTable()), 30000);
    EXPECT_NE(readingLog().find("Type Q: field t refused, an object of type R would hold more than"), std::string::npos)
        << readingLog();
}

// A type the checks accept builds whole: an object of the deepest type allowed
// holds its innermost member.
TEST_F(Hardening, DeepestAcceptedTypeBuildsWhole) {
    const std::string deepest = "Deep" + std::to_string(fontis::kMaxNestingDepth);
    ASSERT_EQ(FeedObject::getObjectTypeByName(deepest.c_str())->fields().size(), 1u) << readingLog();
    ASSERT_NE(pool->getField((deepest + ":o").c_str(), 0, 1), nullptr);
    std::string path = "o";
    for (int i = 0; i < fontis::kMaxNestingDepth; ++i) path += "/down";
    EXPECT_EQ(valueOf((path + "/v").c_str()), "innermost");
    EXPECT_FALSE(saidIt("nests deeper")) << printed();
}

}  // namespace
