// The parameter table on its own: the typed view laid out as the host lays
// out a block, the rows in order with their options, host numbers and
// push-button actions back to rows, and the copy between instances.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "kestra/frame/ParameterTable.h"

namespace {

using kestra::frame::allowed;
using kestra::frame::hidden;
using kestra::frame::named;
using kestra::frame::ParamKind;

const char* const kModes[] = {"A", "B", nullptr};

#define SAMPLE_PARAMETERS(P)                        \
    P(Bool, On, "On", 1)                            \
    P(String, Title, "Title", "t", 20, 8)           \
    P(Button, Go, "  Go  ", 17)                     \
    P(Float, Ratio, "Ratio", 0.5f, 0.f, 1.f)        \
    P(Radio, Mode, "Mode", 1, kModes, hidden())     \
    P(UserData, Scratch, 12)                        \
    P(Int, count, "Count", 3, 0, 9, named("Count")) \
    P(String, Code, "Code", "", 4, 4, allowed("a-z").hidden())
KESTRA_PARAMETER_TABLE(Sample, SAMPLE_PARAMETERS)

TEST(ParameterTable, TypedViewIsLaidOutAsTheHostLaysOutTheBlock) {
    EXPECT_EQ(offsetof(Sample, On), 0u);
    EXPECT_EQ(offsetof(Sample, Title), 8u);   // text pointers on 8-byte boundaries
    EXPECT_EQ(offsetof(Sample, Ratio), 16u);  // the button takes no room
    EXPECT_EQ(offsetof(Sample, Mode), 20u);
    EXPECT_EQ(offsetof(Sample, Scratch), 24u);  // user data on an 8-byte boundary
    EXPECT_EQ(offsetof(Sample, count), 36u);
    EXPECT_EQ(offsetof(Sample, Code), 40u);
    EXPECT_TRUE(kestra::frame::hostLayoutMatches(Sample::rows()));
}

TEST(ParameterTable, RowsKeepOrderNamesAndOptions) {
    const auto rows = Sample::rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Sample::Id::Count));
    EXPECT_EQ(rows[2].kind, ParamKind::Button);
    EXPECT_EQ(rows[2].offset, -1);
    EXPECT_EQ(rows[2].action, 17);
    EXPECT_STREQ(Sample::row(Sample::Id::count).name, "Count");
    EXPECT_STREQ(Sample::row(Sample::Id::count).label, "Count");
    EXPECT_TRUE(Sample::row(Sample::Id::Mode).hidden);
    EXPECT_FALSE(Sample::row(Sample::Id::On).hidden);
    EXPECT_TRUE(Sample::row(Sample::Id::Code).hidden);
    EXPECT_STREQ(Sample::row(Sample::Id::Code).allowed, "a-z");
    EXPECT_EQ(Sample::row(Sample::Id::Title).allowed, nullptr);
    EXPECT_EQ(Sample::row(Sample::Id::Scratch).size, 12);
}

TEST(ParameterTable, HostNumbersAndActionsFindTheirRows) {
    struct Case {
        int number, first;
        Sample::Id id;
    } const cases[] = {
        {1, 1, Sample::Id::On},    {3, 1, Sample::Id::Go},      {8, 1, Sample::Id::Code},
        {9, 1, Sample::Id::Count}, {0, 1, Sample::Id::Count},   {-5, 1, Sample::Id::Count},
        {11, 11, Sample::Id::On},  {17, 11, Sample::Id::count}, {10, 11, Sample::Id::Count},
    };
    for (const Case& c : cases) EXPECT_EQ(Sample::idOfNumber(c.number, c.first), c.id) << c.number << "/" << c.first;
    EXPECT_EQ(Sample::idOfAction(17), Sample::Id::Go);
    EXPECT_EQ(Sample::idOfAction(1), Sample::Id::Count);
}

TEST(ParameterTable, CopyTakesValuesAndCutsTextsOnACharacterBoundary) {
    char titleFrom[64] = "abcdefg\xC3\xA9", titleTo[64] = "old";  // 9 bytes, the last character 2
    char codeFrom[8] = "ab", codeTo[8] = "zz";
    Sample from{}, to{};
    from.On = 0;
    from.Title = titleFrom;
    from.Ratio = 0.25f;
    from.Mode = 2;
    from.count = 7;
    from.Code = codeFrom;
    std::memset(from.Scratch, 0xAB, sizeof from.Scratch);
    to.On = 1;
    to.Title = titleTo;
    to.Code = codeTo;
    kestra::frame::copyParameters(Sample::rows(), &to, &from);
    EXPECT_EQ(to.On, 0);
    EXPECT_EQ(std::string(to.Title), "abcdefg");  // 8 bytes of room would split the last character
    EXPECT_EQ(to.Ratio, 0.25f);
    EXPECT_EQ(to.Mode, 2);
    EXPECT_EQ(to.count, 7);
    EXPECT_STREQ(to.Code, "ab");
    EXPECT_EQ(to.Scratch[0], 0);  // user data is never copied
}

}  // namespace
