/*
 * Tests the text helpers that cut paths, statements and lists in place. Most of them take a
 * writable buffer, write a terminator into it and return a pointer to what follows, or null when
 * nothing follows. The tables record both what the buffer holds after the call and the returned
 * rest. The trimming helpers instead return text in a per-thread buffer of limited length, which
 * the last tests check for truncation and for thread separation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "fontis/Limits.h"
#include "fontis/TextHelpers.h"

namespace {

// Turns a null result into "<null>", so expected values in the tables can stay plain strings.
std::string str(const char* p) { return p ? std::string(p) : std::string("<null>"); }

struct SplitCase {
    const char* text;
    char c;
    const char* head;  // text after the call
    const char* rest;  // answer (null: "<null>")
};

// Only the first separator is cut: "a/b/c" leaves "a" in the buffer and returns "b/c". A leading
// separator leaves an empty head, and a trailing one returns an empty but non-null rest.
TEST(SplitAt, CutsAtTheFirstSeparator) {
    const SplitCase cases[] = {
        {"a/b/c", '/', "a", "b/c"},
        {"abc", '/', "abc", "<null>"},
        {"/x", '/', "", "x"},
        {"x/", '/', "x", ""},
    };
    for (const auto& c : cases) {
        std::string buf = c.text;
        char* rest = splitAt(buf.data(), c.c);
        EXPECT_EQ(str(buf.c_str()), c.head) << c.text;
        EXPECT_EQ(str(rest), c.rest) << c.text;
    }
    // A null buffer is accepted and gives null.
    EXPECT_EQ(splitAt(nullptr, '/'), nullptr);
}

// Separators count only outside braces and quote pairs; a quote is written as two double-quote
// characters. The unclosed brace in "a={b;c" swallows the rest, so no cut is made and null
// returns.
TEST(SplitOutside, CountsOnlySeparatorsAtDepthZeroOutsideQuotes) {
    const SplitCase cases[] = {
        {"s={a=1;b=2};t=3", ';', "s={a=1;b=2}", "t=3"},
        {"x=\"\"a;b\"\";y=1", ';', "x=\"\"a;b\"\"", "y=1"},
        {"x=\"\"{\"\";y=1", ';', "x=\"\"{\"\"", "y=1"},  // a brace inside quotes does not count
        {"a={b;c", ';', "a={b;c", "<null>"},
        {"a;b", ';', "a", "b"},
    };
    for (const auto& c : cases) {
        std::string buf = c.text;
        char* rest = splitOutside(buf.data(), c.c);
        EXPECT_EQ(str(buf.c_str()), c.head) << c.text;
        EXPECT_EQ(str(rest), c.rest) << c.text;
    }
}

// skipBlanks steps past leading spaces, tabs, carriage returns and newlines. trimInPlace removes
// spaces and tabs at both ends but, as "ab\n" shows, keeps a trailing newline.
TEST(TextRoutines, SkipTrimAndCut) {
    std::string a = " \t\r\nabc ";
    EXPECT_STREQ(skipBlanks(a.data()), "abc ");
    std::string blank = " \n ";
    EXPECT_STREQ(skipBlanks(blank.data()), "");

    struct {
        const char* text;
        const char* trimmed;
    } trims[] = {{"  ab c \t ", "ab c"}, {"ab\n", "ab\n"}, {" x", "x"}, {"\t\t", ""}, {"a ", "a"}};
    for (const auto& t : trims) {
        std::string buf = t.text;
        EXPECT_STREQ(trimInPlace(buf.data()), t.trimmed) << t.text;
    }

    std::string c = "ab cd\tef";
    // cutAtBlank ends the text at the first blank, leaving the first word "ab".
    EXPECT_STREQ(cutAtBlank(c.data()), "ab");

    std::string s = "key=value=x";
    // cutAtSequence terminates the buffer at the first "=" and returns that position, so the value
    // starts one past it. No match, or an empty sequence, gives null.
    char* at = cutAtSequence(s.data(), "=");
    ASSERT_NE(at, nullptr);
    EXPECT_STREQ(s.c_str(), "key");
    EXPECT_STREQ(at + 1, "value=x");
    std::string none = "abc";
    EXPECT_EQ(cutAtSequence(none.data(), "="), nullptr);
    EXPECT_EQ(cutAtSequence(none.data(), ""), nullptr);
}

// parseIndex skips leading blanks, reads decimal digits and returns the text after the first
// non-digit. "7-9" gives 7 and "9"; "x]" gives -1 and "]". Reaching the end of the text gives a
// null rest.
TEST(ParseIndex, ReadsDigitsAndNeverWrapsNegative) {
    struct {
        const char* text;
        int n;
        const char* rest;
    } cases[] = {
        {"   12]", 12, ""},
        {"7-9", 7, "9"},
        {"x]", -1, "]"},
        {"42", 42, "<null>"},
        {"  ", -1, "<null>"},
        {"99999999999]", fontis::kMaxIndex, ""},  // 11 digits: clamped, not wrapped
        {"4294967297]", fontis::kMaxIndex, ""},   // 2^32 + 1 would wrap to 1
        {"123456789012345678901234567890", fontis::kMaxIndex, "<null>"},
    };
    for (const auto& c : cases) {
        std::string buf = c.text;
        int n = 0;
        char* rest = parseIndex(buf.data(), n);
        EXPECT_EQ(n, c.n) << c.text;
        EXPECT_EQ(str(rest), c.rest) << c.text;
    }
}

// parseRangePiece reads one comma-separated piece per call. "0-2" gives from 0 and to 2 and
// returns the text after the comma; "5]" gives from 5, to -1 and a null rest.
TEST(ParseRangePiece, WalksPieceByPiece) {
    std::string buf = "0-2,5]";
    int from = 0, to = 0;
    char* rest = parseRangePiece(buf.data(), from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 2);
    ASSERT_NE(rest, nullptr);
    rest = parseRangePiece(rest, from, to);
    EXPECT_EQ(from, 5);
    EXPECT_EQ(to, -1);
    EXPECT_EQ(rest, nullptr);

    std::string word = "x,1";
    parseRangePiece(word.data(), from, to);
    EXPECT_EQ(from, -1);  // a piece without digits ends a range
}

// Before a quote pair, leading blanks are skipped and the quoted text stays whole, commas and
// semicolons included. Text between the closing pair and the next comma (" tail") is dropped, and
// the return points past that comma.
TEST(NextItem, QuotedItemKeepsItsCommas) {
    std::string buf = "  \"\"a,b;c\"\" tail,next,last";
    char* cursor = buf.data();
    char* rest = nextItem(cursor, ',');
    EXPECT_STREQ(cursor, "a,b;c");
    EXPECT_STREQ(rest, "next,last");

    char* item = rest;
    rest = nextItem(item, ',');
    EXPECT_STREQ(item, "next");
    EXPECT_STREQ(rest, "last");

    std::string open = "\"\"unclosed";
    cursor = open.data();
    // An unclosed pair takes the rest of the text and returns an empty, non-null rest.
    rest = nextItem(cursor, ',');
    EXPECT_STREQ(cursor, "unclosed");
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "");

    std::string plain = " a";
    cursor = plain.data();
    EXPECT_EQ(nextItem(cursor, ','), nullptr);
    EXPECT_STREQ(cursor, " a");  // leading white space of a plain item stays
}

// splitFields stores at most n pointers. An empty field between separators becomes null and a
// trailing separator adds nothing. When n is reached, the last field keeps the rest unsplit, as
// "b,c,d" with n 2; empty text or n 0 gives no fields.
TEST(SplitFields, EmptyFieldsAreNull) {
    struct {
        const char* text;
        int n;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,,b", 5, {"a", "<null>", "b"}},
        {"a,b,", 5, {"a", "b"}},
        {",a", 5, {"<null>", "a"}},
        {"a,b,c,d", 2, {"a", "b,c,d"}},
        {"", 5, {}},
        {"a,b", 0, {}},
    };
    for (const auto& c : cases) {
        std::string buf = c.text;
        char* fields[8] = {};
        int count = splitFields(buf.data(), fields, c.n, ',');
        ASSERT_EQ(count, static_cast<int>(c.fields.size())) << c.text;
        for (int i = 0; i < count; ++i) EXPECT_EQ(str(fields[i]), c.fields[static_cast<size_t>(i)]) << c.text;
    }
}

// ok is true only when the whole text was read: "1.5x" still returns 1.5 but with ok false. An
// overflow such as 1e300 gives plus or minus HUGE_VALF with ok true.
TEST(StringToFloat, OkOnlyWhenReadToTheEnd) {
    struct {
        const char* text;
        float value;
        bool ok;
    } cases[] = {{"1.5x", 1.5f, false}, {"2.25", 2.25f, true},      {"", 0.0f, false},           {"-3", -3.0f, true},
                 {"abc", 0.0f, false},  {"1e300", HUGE_VALF, true}, {"-1e300", -HUGE_VALF, true}};
    for (const auto& c : cases) {
        // ok starts opposite to the expected value, so each case proves the call wrote it.
        bool ok = !c.ok;
        EXPECT_FLOAT_EQ(stringToFloat(c.text, ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// trimBlanks strips blanks, including "\r\n", from both ends. trimLineEnd strips only the line-end
// characters, keeping the leading blanks and the space before "\r\n".
TEST(TrimBlanks, RemovesEdgesAndStaysInItsBuffer) {
    struct {
        const char* text;
        const char* blanks;
        const char* lineEnd;
    } cases[] = {
        {"\n", "", ""},
        {" \ta b \r\n", "a b", " \ta b "},
        {"x", "x", "x"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(trimBlanks(c.text), c.blanks) << c.text;
        EXPECT_STREQ(trimLineEnd(c.text), c.lineEnd) << c.text;
    }
    EXPECT_EQ(trimBlanks(nullptr), nullptr);
}

// The result buffer holds 1023 characters plus the terminator, so 1100 letters come back cut to
// 1023 and the newline is never reached.
TEST(TrimBlanks, LongTextIsCutNotOverflowed) {
    std::string longText(1100, 'a');
    longText += "\n";
    EXPECT_EQ(std::string(trimBlanks(longText.c_str())), std::string(1023, 'a'));
    EXPECT_EQ(std::string(trimLineEnd(longText.c_str())), std::string(1023, 'a'));
}

// mine is checked after the worker has run trimBlanks on " worker ", so its still reading "main"
// shows each thread writes its own buffer.
TEST(TrimBlanks, EachThreadHasItsOwnBuffer) {
    const char* mine = trimBlanks(" main ");
    std::string other;
    std::thread worker([&] { other = trimBlanks(" worker "); });
    worker.join();
    EXPECT_STREQ(mine, "main");
    EXPECT_EQ(other, "worker");
}

}  // namespace
