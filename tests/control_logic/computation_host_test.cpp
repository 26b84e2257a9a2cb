// FeedMath, FeedMathObject, FeedInRange, FeedLookup and FeedMinMax loaded into
// the stand-in host and driven through the pool.
#include <cfloat>
#include <cstdio>
#include <string>

#include "control_host.h"
#include "fontis/InstanceBlock.h"
#include "fontis/kestraDataHandler.h"

using namespace control_test;

namespace {

std::string floatText(float v) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

}  // namespace

TEST_F(ControlHost, MathEveryOperationThroughThePool) {
    struct Case {
        const char* operation;
        const char* x;
        const char* y;
        const char* expected;
    } const cases[] = {
        {"+", "1.5", "2", "3.500"},
        {"-", "3", "10", "-7.000"},
        {"*", "3", "-5", "-15.000"},
        {"/", "7", "2", "3.500"},
        {"/", "7", "0", "0.000"},
        {"Div", "7", "2", "3"},
        {"Mod", "7", "2", "1"},
        {"Div", "7", "0", "0"},
        {"Mod", "7", "0", "0"},
        {"Div", "-2147483648", "-1", "2147483648"},
        {"Mod", "-2147483648", "-1", "0"},
        {"^", "2", "3", "8.000"},
        {"AND", "1", "2", "1"},
        {"OR", "0", "0", "0"},
        {"Cos", "0", "", "1.000"},
        {"Sin", "0", "", "0.000"},
        {"Time", "1:02:03.250", "", "3723250"},
        {"++", "4", "", "5"},
        {"--", "4", "", "3"},
        {"Min", "3", "-1", "-1.000"},
        {"Max", "3", "-1", "3.000"},
        {"Avrg", "3", "4", "3.500"},
    };
    int n = 0;
    for (const Case& k : cases) {
        const std::string i = std::to_string(n++);
        add(h->add_container(scene, "M" + i), "FeedMath",
            {{"arg1", "a" + i}, {"arg2", "b" + i}, {"result", "r" + i}, {"operation", k.operation}});
    }
    start();
    n = 0;
    for (const Case& k : cases) {
        const std::string i = std::to_string(n++);
        write("b" + i + "=" + k.y + ";");
        write("a" + i + "=" + k.x + ";");
        EXPECT_EQ(value("r" + i), k.expected) << k.operation << " " << k.x << " " << k.y;
    }
}

TEST_F(ControlHost, MathLiteralSecondArgumentAndBothArgumentsTrigger) {
    const Id f = add(c, "FeedMath", {{"arg1", "a"}, {"arg2", "-5"}, {"result", "r"}});
    const Id g = add(h->add_container(scene, "G"), "FeedMath", {{"arg1", "x"}, {"arg2", "y"}, {"result", "s"}});
    start();
    write("a=1;");
    EXPECT_EQ(value("r"), "-4.000");
    EXPECT_EQ(value("-5"), "<none>");  // a number is no field
    write("x=1;y=2;");
    EXPECT_EQ(value("s"), "3.000");
    write("y=10;");  // the second argument triggers too
    EXPECT_EQ(value("s"), "11.000");
    ASSERT_TRUE(h->set_param(g, "NOFDigits", "1"));
    ASSERT_TRUE(h->set_param(g, "operation", "*"));  // an operation change recomputes
    EXPECT_EQ(value("s"), "10.0");
    ASSERT_TRUE(h->set_param(f, "arg2", "b"));
    write("b=3;");
    EXPECT_EQ(value("r"), "4.000");
}

TEST_F(ControlHost, MathRandomStaysBetweenItsArguments) {
    add(c, "FeedMath", {{"arg1", "lo"}, {"arg2", "100"}, {"result", "r"}, {"operation", "Rnd"}});
    start();
    for (int i = 0; i < 50; ++i) {
        write("lo=90;");
        const double r = std::stod(value("r"));
        EXPECT_GE(r, 90);
        EXPECT_LE(r, 100);
    }
}

// The result field removed from the pool meanwhile is found (made) again,
// never written through a stale pointer.
TEST_F(ControlHost, MathResultRemovedMeanwhile) {
    add(c, "FeedMath", {{"arg1", "a"}, {"arg2", "1"}, {"result", "box/r"}});
    start();
    write("a=1;");
    EXPECT_EQ(value("box/r"), "2.000");
    {
        auto context = h->enter(kNone, scene);
        pool()->removeField("box", 0);
    }
    EXPECT_EQ(value("box/r"), "<none>");
    write("a=5;");
    EXPECT_EQ(value("box/r"), "6.000");
    // The argument field deleted with everything else: the handler hears of it
    // and a later field of the same name is not written through the old one.
    {
        auto context = h->enter(kNone, scene);
        pool()->deleteChildren();
    }
    write("string:a=7;");
    EXPECT_EQ(value("box/r"), "<none>");
}

TEST_F(ControlHost, MathElementsComputedPerElement) {
    add(c, "FeedMath",
        {{"arg1", "a[3]"}, {"arg2", "b[3]"}, {"result", "r[3]"}, {"operation", "+"}, {"NOFDigits", "0"}});
    start();
    write("b[0-2]=10,20,30;");
    write("a[0-2]=1,2,3;");
    EXPECT_EQ(value("r", 0), "11");
    EXPECT_EQ(value("r", 1), "22");
    EXPECT_EQ(value("r", 2), "33");
}

TEST_F(ControlHost, MathObjectGroupsOrderAndScopes) {
    struct Case {
        Params params;
        const char* value;
        const char* expected;
    } const cases[] = {
        {{{"OperType", " BOOL "}, {"BoolOper", " XOR "}, {"arg2", "1"}}, "1", "0"},
        {{{"OperType", " BOOL "}, {"BoolOper", " XOR "}, {"arg2", "5"}}, "0", "1"},
        {{{"OperType", " BOOL "}, {"BoolOper", " NOT "}, {"arg2", "0"}}, "0", "1"},
        {{{"OperType", " FLT "}, {"FltOper", "  -  "}, {"arg2", "10"}, {"operOrder", "Res = 2 Op 1"}}, "3", "7.000"},
        {{{"OperType", " FLT "}, {"FltOper", "  -  "}, {"arg2", "10"}}, "3", "-7.000"},
        {{{"OperType", " FLT "}, {"FltOper", "  /  "}, {"arg2", "0"}}, "3", "0.000"},
        {{{"OperType", " INT "}, {"IntOper", " DIV "}, {"arg2", "-1"}}, "-2147483648", "2147483648"},
        {{{"OperType", " INT "}, {"IntOper", " MOD "}, {"arg2", "0"}}, "9", "0"},
        {{{"OperType", " MATH "}, {"MathFunc", " ABS "}, {"arg2", ""}}, "-2", "2.000"},
        {{{"OperType", " STAT "}, {"StatFunc", " AVG  "}, {"arg2", "4"}}, "2", "3.000"},
        {{{"OperType", " MISC "}, {"MiscOper", " Time "}, {"arg2", "0"}}, "1:02:03.25", "3723250"},
        {{{"OperType", " MISC "}, {"MiscOper", "Length"}, {"arg2", "0"}}, "abc\n\n", "3"},
        {{{"OperType", " TEXT "}, {"RemoveUntil", "1"}, {"Until", ":"}, {"arg2", "9"}}, "home:Lions", "Lions"},
        {{{"OperType", " MISC "}, {"MiscOper", "TC"}, {"arg2", "0"}, {"NOFDigits", "2"}}, "1:25", "2.00"},
        // The second argument names a field below the pool root.
        {{{"OperType", " FLT "}, {"arg2", "base"}, {"arg2Scope", "Global"}}, "1", "41.000"},
    };
    h->set_refresh_rate(0.02);  // the host's field period
    int n = 0;
    for (const Case& k : cases) {
        const std::string i = std::to_string(n++);
        Params p = k.params;
        p.push_back({"FieldName", "v" + i});
        p.push_back({"result", "r" + i});
        p.push_back({"resScope", "Global"});
        add(h->add_container(scene, "O" + i), "FeedMathObject", p);
    }
    start();
    write("string:base=40;");
    n = 0;
    for (const Case& k : cases) {
        const std::string i = std::to_string(n++);
        setText("v" + i, k.value);
        EXPECT_EQ(value("r" + i), k.expected) << "case " << i;
    }
    h->set_refresh_rate(50);
}

TEST_F(ControlHost, MathObjectLocalScopeAndLegacyOperation) {
    // Local: beside the own field, inside its structure.
    add(c, "FeedMathObject", {{"FieldName", "team/score"}, {"arg2", "bonus"}, {"result", "total"}});
    // A scene saved with the old single operation list ("Mod").
    const Id legacy =
        add(h->add_container(scene, "L"), "FeedMathObject",
            {{"FieldName", "old"}, {"operation", "Mod"}, {"arg2", "4"}, {"result", "oldr"}, {"resScope", "Global"}});
    start();
    EXPECT_EQ(*h->param(legacy, "operation"), "18");
    EXPECT_EQ(*h->param(legacy, "OperType"), "1");
    EXPECT_EQ(*h->param(legacy, "IntOper"), "1");
    write("old=10;");
    EXPECT_EQ(value("oldr"), "2");
    // Bound again once the structure exists.
    write("node:team/string:score=;node:team/string:bonus=5;");
    h->load(scene);
    write("team/score=2;");
    EXPECT_EQ(value("team/total"), "7.000");
    EXPECT_EQ(value("total"), "<none>");
}

TEST_F(ControlHost, InRangeMapsWithCommentsAnywhere) {
    const Id f = add(c, "FeedInRange", {{"FieldName", "t"}, {"result", "level"}, {"resScope", "Global"}});
    ASSERT_TRUE(h->set_param(f, "ranges",
                             "# temperatures\n( 0, 10 ] = low;\n  # later comment ( 10, 11 ) = wrong;\n"
                             "( 10, 20 ] = high;\n"));
    start();
    struct Case {
        const char* value;
        const char* expected;
    } const cases[] = {{"10", "low"}, {"10.5", "high"}, {"0", "high"}, {"20", "high"}, {"25", "high"}, {"3", "low"}};
    for (const Case& k : cases) {
        write(std::string("t=") + k.value + ";");
        EXPECT_EQ(value("level"), k.expected) << k.value;  // no match leaves the last text
    }
    // A statement past the work buffer is refused; the others still map.
    ASSERT_TRUE(h->set_param(f, "ranges", "( 0, 1 ] = " + std::string(300, 'x') + ";( 1, 2 ] = two;"));
    write("t=1;");
    EXPECT_EQ(value("level"), "low");
    write("t=1.5;");
    EXPECT_EQ(value("level"), "two");
}

TEST_F(ControlHost, LookupInTablesArraysObjectsAndLists) {
    start();
    // A keyed table with rows 10, 20, 30, an array of two objects, a list.
    write("string:out=;string:list=a;");
    {
        auto context = h->enter(kNone, scene);
        DataField* list = pool()->getField("list", 0, 1);
        list->setSize(3);
    }
    write("list[0-2]=5,15,25;");
    const Id t = add(c, "FeedLookup", {{"FieldName", "k"}, {"source", "list"}, {"target", "out"}, {"findUntil", "0"}});
    h->load(scene);
    write("k=1;");
    EXPECT_EQ(value("out"), "15");
    write("k=7;");  // out of range: nothing
    EXPECT_EQ(value("out"), "15");
    write("k=-1;");
    EXPECT_EQ(value("out"), "15");
    ASSERT_TRUE(h->set_param(t, "findUntil", "1"));
    write("k=20;");
    EXPECT_EQ(value("out"), "15");
    ASSERT_TRUE(h->set_param(t, "returnKey", "1"));
    write("k=26;");
    EXPECT_EQ(value("out"), "2");
    write("k=1;");  // below every element: index 0 is the start
    EXPECT_EQ(value("out"), "0");
    // A source that is removed is simply not found.
    {
        auto context = h->enter(kNone, scene);
        pool()->removeField("list", 0);
    }
    write("k=2;");
    EXPECT_EQ(value("out"), "0");
}

TEST_F(ControlHost, MinMaxOverThreeValuesAndOverNone) {
    add(c, "FeedMinMax", {{"FieldName", "v[3]"}, {"minDstField", "lo"}, {"maxDstField", "hi"}});
    const Id bad = add(h->add_container(scene, "B"), "FeedMinMax",
                       {{"FieldName", "w[2]"}, {"minDstField", "lo2;hi=0"}, {"maxDstField", "hi2"}});
    (void)bad;
    start();
    write("string:lo=;string:hi=;string:hi2=;string:lo2=;");
    write("v[0-2]=3,-1.5,7;");
    EXPECT_EQ(value("lo"), "-1.500000");
    EXPECT_EQ(value("hi"), "7.000000");
    write("v[1]=9;");  // all elements count, not only the changed one
    EXPECT_EQ(value("lo"), "3.000000");
    EXPECT_EQ(value("hi"), "9.000000");
    // A destination that is no field name is refused; the other is written.
    write("w[0-1]=1,2;");
    EXPECT_EQ(value("hi2"), "2.000000");
    EXPECT_EQ(value("hi"), "9.000000");
    EXPECT_EQ(value("lo2"), "");
}

TEST_F(ControlHost, MinMaxWithoutElementsWritesTheNoDataBounds) {
    add(c, "FeedMinMax", {{"FieldName", "e[2]"}, {"minDstField", "lo"}, {"maxDstField", "hi"}});
    start();
    write("string:lo=;string:hi=;");
    // A delivery with no elements at all: the edge values stand for "no data".
    {
        auto context = h->enter(kNone, scene);
        const Id f = h->function(c, "FeedMinMax");
        auto* handler = static_cast<InstanceBlock*>(h->block(f))->handler;
        DataValueList none;
        auto ctx2 = h->enter(f);
        handler->onDataChange("e", none, 0, -1);
    }
    EXPECT_EQ(value("lo"), floatText(FLT_MAX));
    EXPECT_EQ(value("hi"), floatText(-FLT_MAX));
}

// A deleted instance leaves its argument fields: later writes reach nobody.
TEST_F(ControlHost, MathDeletedLeavesItsArguments) {
    const Id f = add(c, "FeedMath", {{"arg1", "a"}, {"arg2", "b"}, {"result", "r"}});
    start();
    write("b=1;a=1;");
    EXPECT_EQ(value("r"), "2.000");
    h->delete_function(f);
    write("a=5;b=7;");
    EXPECT_EQ(value("r"), "2.000");
    auto context = h->enter(kNone, scene);
    EXPECT_EQ(pool()->getField("a", 0, 0)->getNumHandlers(), 1);  // the keep-alive handler alone
}
