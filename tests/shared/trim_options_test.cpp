/*
 * Checks applyTrimOptions, which applies the enabled trims in a fixed order: RemoveUntil,
 * RemoveFrom, ChooseEntry, ChooseBytes, then ChooseLines. Its return value says whether the result
 * points into the caller's text (true) or into a work buffer (false), and the table test checks
 * that flag against the pointer itself. Inputs longer than kTrimBufferSize - 1 bytes are cut to
 * that length without splitting a UTF-8 character, and the entry split stops at 64 parts.
 */
#include "fontis_shared/TrimOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using fontis::applyTrimOptions;
using fontis::kTrimBufferSize;
using fontis::TrimOptions;

// callerText is the flag applyTrimOptions must return: true when the result lies in the input
// string.
struct TrimCase {
    const char* name;
    std::string input;
    TrimOptions options;
    std::string expected;
    bool callerText;
};

std::vector<TrimCase> trimCases() {
    const std::string lines = "x\r\ny\r\nz";
    // What the rows fix: RemoveUntil cuts through the first '[' and RemoveFrom from the first ']';
    // entries split on "::"; Number counts from 1, negative values count from the end, and 0 or
    // out of range gives empty. Ranges are 1-based, inclusive and clipped. A reversed range gives
    // empty. A Range without '-' gives empty, while a LinesRange without '-' picks one line. Each
    // chosen line ends in "\r\n". Text containing "\r\n" is split on "\r\n" alone, and a final
    // newline adds no empty line.
    return {
        {"all_off_keeps_text", "abc[def]ghi", {}, "abc[def]ghi", true},
        {"until", "abc[def]ghi", {.RemoveUntil = true}, "def]ghi", true},
        {"until_and_from", "abc[def]ghi", {.RemoveUntil = true, .RemoveFrom = true}, "def", false},
        {"from_only", "abc[def]ghi", {.RemoveFrom = true}, "abc[def", false},
        {"until_missing_keeps", "abc", {.RemoveUntil = true}, "abc", true},
        {"until_missing_empty", "abc", {.Empty = true, .RemoveUntil = true}, "", false},
        {"from_missing_empty", "abc", {.Empty = true, .RemoveFrom = true}, "", false},
        {"until_multichar_marker", "key=>value", {.RemoveUntil = true, .Until = "=>"}, "value", true},
        {"until_null_marker_off", "abc[d", {.RemoveUntil = true, .Until = nullptr}, "abc[d", true},
        {"entry_2", "a::b::c", {.ChooseEntry = true, .Number = 2}, "b", false},
        {"entry_last", "a::b::c", {.ChooseEntry = true, .Number = -1}, "c", false},
        {"entry_first_from_end", "a::b::c", {.ChooseEntry = true, .Number = -3}, "a", false},
        {"entry_beyond", "a::b::c", {.ChooseEntry = true, .Number = 4}, "", false},
        {"entry_zero", "a::b::c", {.ChooseEntry = true, .Number = 0}, "", false},
        {"entry_no_delimiter_keeps", "abc", {.ChooseEntry = true, .Number = 1}, "abc", true},
        {"entry_no_delimiter_empty", "abc", {.Empty = true, .ChooseEntry = true}, "", false},
        {"entry_empty_part", "a::::c", {.ChooseEntry = true, .Number = 2}, "", false},
        {"entry_trailing_delimiter", "a::b::", {.ChooseEntry = true, .Number = -1}, "b", false},
        {"entry_after_until_from",
         "id[a::b]",
         {.RemoveUntil = true, .RemoveFrom = true, .ChooseEntry = true, .Number = 2},
         "b",
         false},
        {"bytes_2_4", "abcdef", {.ChooseBytes = true, .Range = "2-4"}, "bcd", false},
        {"bytes_past_end", "abcdef", {.ChooseBytes = true, .Range = "5-10"}, "ef", false},
        {"bytes_reversed", "abcdef", {.ChooseBytes = true, .Range = "4-2"}, "", false},
        {"bytes_no_dash", "abcdef", {.ChooseBytes = true, .Range = "3"}, "", false},
        {"bytes_start_below_1", "abcdef", {.ChooseBytes = true, .Range = "0-2"}, "ab", false},
        {"bytes_start_beyond", "abcdef", {.ChooseBytes = true, .Range = "7-9"}, "", false},
        {"bytes_on_own_buffer", "abcdef]x", {.RemoveFrom = true, .ChooseBytes = true, .Range = "2-4"}, "bcd", false},
        {"bytes_on_entry",
         "aa::wxyz",
         {.ChooseEntry = true, .Number = 2, .ChooseBytes = true, .Range = "2-3"},
         "xy",
         false},
        {"lines_2_3", lines, {.ChooseLines = true, .LinesRange = "2-3"}, "y\r\nz\r\n", false},
        {"lines_beyond", lines, {.ChooseLines = true, .LinesRange = "5"}, "", false},
        {"lines_single", lines, {.ChooseLines = true, .LinesRange = "2"}, "y\r\n", false},
        {"lines_clipped", lines, {.ChooseLines = true, .LinesRange = "3-9"}, "z\r\n", false},
        {"lines_reversed", lines, {.ChooseLines = true, .LinesRange = "3-2"}, "", false},
        {"lines_start_below_1", lines, {.ChooseLines = true, .LinesRange = "0-1"}, "x\r\n", false},
        {"lines_lf_only", "x\ny\nz", {.ChooseLines = true, .LinesRange = "1-2"}, "x\r\ny\r\n", false},
        {"lines_empty_line_counts", "x\n\nz", {.ChooseLines = true, .LinesRange = "2-3"}, "\r\nz\r\n", false},
        {"lines_no_empty_last_line", "x\ny\n", {.ChooseLines = true, .LinesRange = "3"}, "", false},
        {"lines_crlf_wins_over_lf", "a\nb\r\nc", {.ChooseLines = true, .LinesRange = "1"}, "a\nb\r\n", false},
        {"lines_on_own_buffer",
         "p::x\ny",
         {.ChooseEntry = true, .Number = 2, .ChooseLines = true, .LinesRange = "2"},
         "y\r\n",
         false},
        {"all_steps_in_order",
         "junk[a::1\r\n2\r\n345]tail",
         {.RemoveUntil = true,
          .RemoveFrom = true,
          .ChooseEntry = true,
          .Number = 2,
          .ChooseBytes = true,
          .Range = "4-8",
          .ChooseLines = true,
          .LinesRange = "1-2"},
         "2\r\n34\r\n",
         false},
    };
}

class TrimTable : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTable, GivesExpectedTextAndOwner) {
    const TrimCase& c = GetParam();
    const char* out = nullptr;
    // The flag must match where `out` points, and the checks below compare the two.
    const bool callerText = applyTrimOptions(c.input.c_str(), &out, c.options);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(out), c.expected);
    EXPECT_EQ(callerText, c.callerText);
    // The upper bound includes the terminator, so an empty tail of the input still counts as the
    // caller's text.
    const bool insideInput = out >= c.input.c_str() && out <= c.input.c_str() + c.input.size();
    EXPECT_EQ(insideInput, c.callerText) << "the flag must tell where the result lives";
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimTable, ::testing::ValuesIn(trimCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrimOptions, UntilResultPointsBehindMarkerInCallerText) {
    const char* text = "abc[def";
    const char* out = nullptr;
    EXPECT_TRUE(applyTrimOptions(text, &out, {.RemoveUntil = true}));
    EXPECT_EQ(out, text + 4);
}

TEST(TrimOptions, NullTextIsEmpty) {
    const char* out = nullptr;
    // A null text is treated as an empty string that the caller owns.
    EXPECT_TRUE(applyTrimOptions(nullptr, &out, {.RemoveUntil = true}));
    EXPECT_STREQ(out, "");
}

TEST(TrimOptions, ResultBufferIsWritable) {
    const char* out = nullptr;
    ASSERT_FALSE(applyTrimOptions("a::bc", &out, {.ChooseEntry = true, .Number = 2}));
    // The result is a work buffer rather than a literal, so it may be written: "a::bc" gives entry
    // "bc", which becomes "Xc".
    char* editable = const_cast<char*>(out);
    editable[0] = 'X';
    EXPECT_STREQ(out, "Xc");
}

// Inputs longer than the work buffers are cut, never overflowed.
TEST(TrimOptions, LongInputsAreCutToTheWorkBuffer) {
    // One byte of each work buffer is kept for the terminator.
    const std::size_t room = kTrimBufferSize - 1;
    const std::string big(5000, 'x');
    const char* out = nullptr;

    // With no trims, the input pointer comes back as it is, so nothing is cut.
    EXPECT_TRUE(applyTrimOptions(big.c_str(), &out, {}));
    EXPECT_EQ(out, big.c_str());

    const std::string marked = big.substr(0, 4000) + "]tail";
    // The 4000 bytes before ']' do not fit, so the result is cut to the room.
    EXPECT_FALSE(applyTrimOptions(marked.c_str(), &out, {.RemoveFrom = true}));
    EXPECT_EQ(std::strlen(out), room);

    EXPECT_FALSE(applyTrimOptions(big.c_str(), &out, {.ChooseBytes = true, .Range = "1-999999999999"}));
    EXPECT_EQ(std::strlen(out), room);

    // A range near the end of the 5000-byte input still yields its 11 bytes.
    EXPECT_FALSE(applyTrimOptions(big.c_str(), &out, {.ChooseBytes = true, .Range = "4990-5000"}));
    EXPECT_EQ(std::string(out), std::string(11, 'x'));

    std::string manyLines;
    for (int i = 0; i < 60; ++i) {
        manyLines += std::string(99, 'a' + i % 26) + "\n";
    }
    EXPECT_FALSE(applyTrimOptions(manyLines.c_str(), &out, {.ChooseLines = true, .LinesRange = "1-60"}));
    EXPECT_LE(std::strlen(out), room);
    // The first line grows by one byte, from LF to CRLF: 99 + 2 = 101. The 60 lines together, 6060
    // bytes, are cut to the room.
    EXPECT_EQ(std::string(out, 101), std::string(99, 'a') + "\r\n");

    const std::string entries = std::string(3000, 'e') + "::last";
    EXPECT_FALSE(applyTrimOptions(entries.c_str(), &out, {.ChooseEntry = true, .Number = 1}));
    EXPECT_EQ(std::strlen(out), room);
}

TEST(TrimOptions, CutNeverSplitsAUtf8Character) {
    // "é" occupies the last byte of the room and the one after it.
    const std::string text = std::string(kTrimBufferSize - 2, 'a') + "\xC3\xA9" + "zz]";
    const char* out = nullptr;
    applyTrimOptions(text.c_str(), &out, {.RemoveFrom = true});
    // The two-byte character would straddle the limit, so it is dropped whole, leaving only the
    // kTrimBufferSize - 2 'a' bytes.
    EXPECT_EQ(std::strlen(out), kTrimBufferSize - 2);
}

TEST(TrimOptions, EntrySplitStopsAtSixtyFourParts) {
    std::string text;
    for (int i = 1; i <= 100; ++i) {
        // Builds "p1::p2::...::p100".
        text += (i > 1 ? "::p" : "p") + std::to_string(i);
    }
    const char* out = nullptr;
    applyTrimOptions(text.c_str(), &out, {.ChooseEntry = true, .Number = -1});
    // Only 64 parts are kept, so the last entry is "p64" and entry 65 is out of range.
    EXPECT_STREQ(out, "p64");
    applyTrimOptions(text.c_str(), &out, {.ChooseEntry = true, .Number = 65});
    EXPECT_STREQ(out, "");
}

}  // namespace
