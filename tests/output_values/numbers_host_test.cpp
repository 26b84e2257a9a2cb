// The real FeedNumber and FeedTextKerning modules in the stand-in host.
#include <cstdint>
#include <string>

#include "FeedNumberParams.h"
#include "FeedTextKerningParams.h"
#include "OutputHostFixture.h"

using namespace outputtest;
using kestra::host::ParamKind;

namespace {

// Message code made from four characters; it is dispatched to both modules below to check which
// one acts on it.
constexpr std::uint64_t kRebuild = KESTRA_CODE('R', 'B', 'L', 'D');

// Loads only the two modules under test into the host, so each test can create containers and feed
// field writes.
class NumbersHost : public OutputHost {
protected:
    NumbersHost() : OutputHost({"FeedNumber", "FeedTextKerning"}) {}
};

// The first 10 parameters are common to both modules; FeedNumber's own follow in this order, then
// one trailing user-data entry.
TEST_F(NumbersHost, FeedNumberRegistersItsParametersInOrder) {
    const kestra::host::PluginClass* cls = h->plugin("FeedNumber");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_EQ(cls->type, 2);
    const struct {
        const char* name;
        ParamKind kind;
        const char* label;
    } own[] = {
        {"negative", ParamKind::Radio, "Negative Numbers Display"},
        {"positive", ParamKind::Radio, "Positive Numbers Display"},
        {"zero", ParamKind::Radio, "Zero     Number  Display"},
        {"decimal_sep", ParamKind::Radio, "Decimal Separator"},
        {"replace_zero", ParamKind::Bool, "Replace Zero"},
        {"replace_zero_string", ParamKind::String, "Replace Zero by"},
        {"decimal_places", ParamKind::Int, "Decimal Places"},
        {"force_fraction", ParamKind::Bool, "Force Fraction"},
        {"use_1000_separator", ParamKind::Bool, "Use Thousand separator"},
        {"separator_1000", ParamKind::Radio, "Thousand Separator"},
        {"dataMin", ParamKind::Float, "Data Min"},
        {"dataMax", ParamKind::Float, "Data Max"},
        {"valMin", ParamKind::Float, "Value Min"},
        {"valMax", ParamKind::Float, "Value Max"},
        {"clampData", ParamKind::Bool, "Clamp"},
        {"Prefix", ParamKind::String, "Prefix"},
        {"Suffix", ParamKind::String, "Suffix"},
    };
    // 10 common entries, 17 own ones and 1 trailing user-data entry, 28 in all.
    ASSERT_EQ(cls->params.size(), 10 + std::size(own) + 1);
    for (std::size_t i = 0; i < std::size(own); ++i) {
        const kestra::host::ParamDef& p = cls->params[10 + i];
        EXPECT_EQ(p.name, own[i].name);
        EXPECT_EQ(p.kind, own[i].kind) << own[i].name;
        EXPECT_EQ(p.label, own[i].label) << own[i].name;
        // A parameter's `number` is its index plus one: index 10 carries number 11.
        EXPECT_EQ(p.number, static_cast<int>(11 + i)) << own[i].name;
    }
    EXPECT_EQ(cls->params.back().size, feednumber::kUserDataSize);
    // Entry texts are compared exactly, padding spaces included.
    EXPECT_EQ(cls->find("negative")->entries, (std::vector<std::string>{"-123", " (123) ", " 123 "}));
    EXPECT_EQ(cls->find("positive")->entries, (std::vector<std::string>{"123", " +123  "}));
    EXPECT_EQ(cls->find("zero")->entries, (std::vector<std::string>{"0", "   +0  "}));
    EXPECT_EQ(cls->find("separator_1000")->entries, (std::vector<std::string>{" Point ", " Comma ", "System"}));
    // Default 1 selects " Comma " in the entry order Point, Comma, System.
    EXPECT_EQ(cls->find("separator_1000")->int_default, 1);
    EXPECT_EQ(cls->find("replace_zero_string")->text_default, "-");
    EXPECT_EQ(cls->find("replace_zero_string")->max_length, 20);
    EXPECT_EQ(cls->find("dataMax")->float_min, -10000.0f);
    EXPECT_EQ(cls->find("decimal_places")->int_max, 6);
    EXPECT_EQ(cls->find("Suffix")->max_length, 200);
}

// In the second row, decimal_sep 1 with separator_1000 0 swaps the characters to "1.234.567,89".
// The range row maps 0.25 from data 0..1 to 0..100, giving 25; with clamping, 50 is held at
// dataMax 10, shown as 10.
TEST_F(NumbersHost, FeedNumberFormatsValuesIntoTheTextGeometry) {
    const struct {
        Params params;
        const char* value;
        const char* expected;
    } cases[] = {
        {{{"decimal_places", "2"}, {"use_1000_separator", "1"}}, "1234567.891", "1,234,567.89"},
        {{{"decimal_places", "2"}, {"use_1000_separator", "1"}, {"decimal_sep", "1"}, {"separator_1000", "0"}},
         "1234567.891",
         "1.234.567,89"},
        {{{"use_1000_separator", "1"}}, "1000005", "1,000,005"},
        {{{"decimal_places", "2"}}, "0.999", "1"},
        {{{"decimal_places", "2"}, {"force_fraction", "1"}}, "0.999", "1.00"},
        {{{"negative", "1"}}, "-5", "(5)"},
        {{}, "-0.3", "0"},
        {{{"zero", "1"}}, "-0.3", "+0"},
        {{{"replace_zero", "1"}}, "0.0000005", "-"},
        {{{"replace_zero", "1"}, {"replace_zero_string", "none"}, {"Prefix", "$"}}, "0", "none"},
        {{{"replace_zero", "1"}}, "0.004", "0"},
        {{{"Prefix", "$"}}, "-5", "$-5"},
        {{{"Prefix", "Score: "}, {"Suffix", " pts"}, {"positive", "1"}}, "12", "Score: +12 pts"},
        {{{"dataMin", "0"}, {"dataMax", "1"}, {"valMin", "0"}, {"valMax", "100"}}, "0.25", "25"},
        {{{"dataMax", "10"}, {"valMax", "10"}, {"clampData", "1"}}, "50", "10"},
        {{}, "abc", "0"},
        {{}, "1e300", "9223372036854774784"},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Each case gets its own container and field name, so no row sees a value or style left by
        // an earlier one.
        const Id box = container("N" + std::to_string(i), "TEXT");
        Params params = c.params;
        params.emplace_back("FieldName", "n" + std::to_string(i));
        add(box, "FeedNumber", params);
        write("n" + std::to_string(i) + "=" + c.value + ";");
        EXPECT_EQ(value(box, "text"), c.expected) << "case " << i << ": " << c.value;
        ++i;
    }
}

// The same 200-character affixes as the formatter test, now checked after passing through
// parameters into the geometry's text.
TEST_F(NumbersHost, FeedNumberLongAffixesReachTheGeometryWhole) {
    const Id box = container("Long", "TEXT");
    const std::string prefix(200, 'p'), suffix(200, 's');
    add(box, "FeedNumber",
        {{"FieldName", "long"},
         {"Prefix", prefix},
         {"Suffix", suffix},
         {"decimal_places", "6"},
         {"use_1000_separator", "1"}});
    write("long=-98765432.5;");
    EXPECT_EQ(value(box, "text"), prefix + "-98,765,432.500000" + suffix);
}

// A parameter change re-shows the last received value: 40 becomes 4 once valMax is 10, without a
// new write.
TEST_F(NumbersHost, FeedNumberRangeChangesShowTheValueAgain) {
    const Id box = container("Range", "TEXT");
    const Id f = add(box, "FeedNumber", {{"FieldName", "r"}});
    write("r=40;");
    EXPECT_EQ(value(box, "text"), "40");
    // The redraw count is taken before the change, to prove that setting a parameter triggers a
    // redraw.
    const std::int64_t redraws = h->redraws(scene);
    ASSERT_TRUE(h->set_param(f, "valMax", "10"));
    EXPECT_EQ(value(box, "text"), "4");
    EXPECT_GT(h->redraws(scene), redraws);
    ASSERT_TRUE(h->set_param(f, "Suffix", "%"));
    EXPECT_EQ(value(box, "text"), "4%");
    // Numbers are never rebuilt, and 'RBLD' is not FeedNumber's message.
    EXPECT_EQ(h->rebuilds(geometryOf(box)), 0);
    h->dispatch(f, kRebuild, 1);
    write("r=50;");
    EXPECT_EQ(value(box, "text"), "5%");
    EXPECT_EQ(h->rebuilds(geometryOf(box)), 0);
}

// The source maps 1 to "#10" with its range and prefix. After the target takes them over, its own
// last value, 2, is shown again as "#20".
TEST_F(NumbersHost, FeedNumberSyncTakesOverParametersAndRange) {
    const Id a = container("A", "TEXT"), b = container("B", "TEXT");
    const Id source = add(a, "FeedNumber", {{"FieldName", "a"}, {"valMax", "1000"}, {"Prefix", "#"}});
    const Id target = add(b, "FeedNumber", {{"FieldName", "b"}});
    write("a=1;b=2;");
    EXPECT_EQ(value(a, "text"), "#10");
    EXPECT_EQ(value(b, "text"), "2");
    auto* sourceHandler = static_cast<InstanceBlock*>(h->block(source))->handler;
    auto* targetHandler = static_cast<InstanceBlock*>(h->block(target))->handler;
    {
        // The sync call is made inside the target instance's context, which ends with the
        // enclosing braces.
        auto context = h->enter(target);
        targetHandler->onSyncParams(sourceHandler);
    }
    EXPECT_EQ(value(b, "text"), "#20");
}

// One container has no geometry type; the other's module writes to another container. The scene's
// redraw count must not change, and the text stays at the fixture's "<unset>" marker.
TEST_F(NumbersHost, NothingIsWrittenWithoutAContainerOrGeometry) {
    const Id bare = container("Bare", "");
    add(bare, "FeedNumber", {{"FieldName", "v"}});
    const Id orphan = container("Orphan", "TEXT");
    add(orphan, "FeedNumber", {{"FieldName", "v"}, {"IsOther", "1"}, {"WhichOther", "PARENT"}});
    const std::int64_t redraws = h->redraws(scene);
    write("v=3;");
    EXPECT_EQ(h->redraws(scene), redraws);
    EXPECT_EQ(value(orphan, "text"), "<unset>");
}

// 10 common parameters, then the hidden "RebuildNow" switch (0 or 1), then the user-data entry.
TEST_F(NumbersHost, FeedTextKerningRegistersAHiddenRebuildSwitch) {
    const kestra::host::PluginClass* cls = h->plugin("FeedTextKerning");
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(cls->params.size(), 10u + 1 + 1);
    const kestra::host::ParamDef& rebuild = cls->params[10];
    EXPECT_EQ(rebuild.name, "RebuildNow");
    EXPECT_EQ(rebuild.label, "RebuildNow");
    EXPECT_TRUE(rebuild.hidden);
    EXPECT_EQ(rebuild.int_max, 1);
    EXPECT_EQ(cls->params.back().size, feedtextkerning::kUserDataSize);
}

// Writes only the leading number: text with no number, or empty text, gives 1, and 1e99 gives the
// largest float. After 'RBLD', RebuildNow reads 1 and the next write rebuilds the geometry once.
TEST_F(NumbersHost, FeedTextKerningWritesTheLeadingNumber) {
    const Id box = container("K", "TEXT");
    const Id f = add(box, "FeedTextKerning", {{"FieldName", "k"}});
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {{"0.5px", "0.5"}, {"abc", "1"},       {"-2", "-2"},
                 {"", "1"},        {"  3.25", "3.25"}, {"1e99", "3.40282347e+38"}};
    for (const auto& c : cases) {
        write(std::string("k=") + c.value + ";");
        EXPECT_EQ(value(box, "kerning"), c.expected) << c.value;
    }
    EXPECT_EQ(h->rebuilds(geometryOf(box)), 0);
    h->dispatch(f, kRebuild, 1);
    EXPECT_EQ(*h->param(f, "RebuildNow"), "1");
    write("k=0.25;");
    EXPECT_EQ(value(box, "kerning"), "0.25");
    EXPECT_EQ(h->rebuilds(geometryOf(box)), 1);
}

}  // namespace
