// FeedText's text edits without a host: one table over the pipeline, the
// shared working buffer's size rule, growth under Unicode case conversion and
// cutting at a character boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TextPipeline.h"
#include "fontis/CaseTable.h"

using namespace feedtext;

namespace {

// A case map with no entries at all: only the ASCII rule applies.
CaseMap emptyCaseMap() {
    // Static so that both capture-less lambdas can reach the same default-constructed table, and
    // so that it outlives the map returned from this function.
    static const CaseTable empty;
    CaseMap map;
    map.toUpper = [](char16_t* c) { return empty.toUpper(c); };
    map.toLower = [](char16_t* c) { return empty.toLower(c); };
    return map;
}

// One row of the edit table. The label goes into the failure message. The value may be null.
// libraryTable picks libraryCaseMap() or emptyCaseMap() for the row.
struct Case {
    const char* what;
    const char* value;
    TextEdits edits;
    const char* expected;
    bool libraryTable = true;  // else emptyCaseMap()
};

// Each helper below sets only the fields it names and leaves the other TextEdits fields at their
// defaults. A nullptr prefix or suffix adds nothing.
TextEdits affixes(const char* prefix, const char* suffix) {
    TextEdits e;
    e.prefix = prefix;
    e.suffix = suffix;
    return e;
}

TextEdits caseMode(int mode, bool unicode = false) {
    TextEdits e;
    e.convertCase = mode;
    e.useUnicode = unicode;
    return e;
}

// Turns on the trim switch and RemoveUntil together. The "trim switched off" row shows that the
// options alone do nothing.
TextEdits trimUntil(const char* marker, const char* prefix = nullptr) {
    TextEdits e;
    e.trim = true;
    e.trimOptions.RemoveUntil = true;
    e.trimOptions.Until = marker;
    e.prefix = prefix;
    return e;
}

TextEdits flags(bool eol, bool quotes) {
    TextEdits e;
    e.replaceEOL = eol;
    e.replaceQuotation = quotes;
    return e;
}

TEST(FeedTextPipeline, TableOfEdits) {
    // With From added, "abc[def]ghi" loses everything up to and including "[" and everything from
    // "]" on, which leaves "def".
    TextEdits trimBoth = trimUntil("[");
    trimBoth.trimOptions.RemoveFrom = true;
    trimBoth.trimOptions.From = "]";
    TextEdits trimOff = trimUntil("[");
    trimOff.trim = false;  // options set but the switch off
    // Trace of "k:a\\nb" through the row that uses this: the trim gives "a\\nb", the affixes give
    // "<a\\nb\\n", the line-end step gives "<a\r\nb\r\n", and upper case gives "<A\r\nB\r\n". The
    // escaped suffix comes out as CRLF, so the affixes must be joined before the line-end step
    // runs.
    TextEdits everything = trimUntil(":", "<");
    everything.suffix = "\\n";
    everything.replaceEOL = true;
    everything.convertCase = kCaseUpper;

    // In "a quote is unescaped once", the input is backslash, backslash, quote. Only the final
    // backslash-quote pair becomes a quote, so one backslash is left in front of it. In the
    // sentence rows, "two.three" shows that a full stop starts a sentence even with no blank after
    // it. The letters after the first one in a sentence are lowered, so "SO" becomes "So".
    const Case table[] = {
        {"no edit", "3", {}, "3"},
        {"prefix and suffix", "3", affixes("[", "]"), "[3]"},
        {"prefix only", "3", affixes("score ", nullptr), "score 3"},
        {"suffix only", "3", affixes("", " pts"), "3 pts"},
        {"empty value with prefix and suffix", "", affixes("[", "]"), "[]"},
        {"null value", nullptr, affixes("[", "]"), "[]"},
        {"trim runs before the prefix", "x[y", trimUntil("[", "["), "[y"},
        {"trim until and from", "abc[def]ghi", trimBoth, "def"},
        {"trim switched off", "abc[def", trimOff, "abc[def"},
        {"escaped line end", "a\\nb", flags(true, false), "a\r\nb"},
        {"two escaped line ends", "\\n\\n", flags(true, false), "\r\n\r\n"},
        {"line ends left alone", "a\\nb", {}, "a\\nb"},
        {"escaped quotes", "say \\\"hi\\\"", flags(false, true), "say \"hi\""},
        {"other escapes stay", "a\\b\\", flags(false, true), "a\\b\\"},
        {"a quote is unescaped once", "\\\\\"", flags(false, true), "\\\""},
        {"all steps in order", "k:a\\nb", everything, "<A\r\nB\r\n"},
        {"lower", "HeLLo WORLD", caseMode(kCaseLower), "hello world"},
        {"upper", "HeLLo world", caseMode(kCaseUpper), "HELLO WORLD"},
        {"word", "hello big world", caseMode(kCaseWord), "Hello Big World"},
        {"word lowers the rest", "HELLO", caseMode(kCaseWord), "Hello"},
        {"tabs and line ends start no word", "a\tb\nc d", caseMode(kCaseWord), "A\tb\nc D"},
        {"sentence", "one. two.three", caseMode(kCaseSentence), "One. Two.Three"},
        {"only a full stop starts a sentence", "yes! no? maybe.  SO", caseMode(kCaseSentence), "Yes! no? maybe.  So"},
        {"bytes: only ASCII letters", "été", caseMode(kCaseUpper), "éTé"},
        {"unicode upper", "été", caseMode(kCaseUpper, true), "ÉTÉ"},
        {"unicode lower", "ÉTÉ À", caseMode(kCaseLower, true), "été à"},
        {"unicode word", "élan été", caseMode(kCaseWord, true), "Élan Été"},
        {"unicode sentence", "à. été", caseMode(kCaseSentence, true), "À. Été"},
        {"letters missing from the table use the ASCII rule", "hello été", caseMode(kCaseUpper, true), "HELLO ÉTÉ"},
        {"no table at all: ASCII letters still convert", "hello été", caseMode(kCaseUpper, true), "HELLO éTé", false},
        {"characters beyond 16 bits pass through",
         "a\xF0\x9D\x84\x9E"
         "b",
         caseMode(kCaseUpper, true),
         "A\xF0\x9D\x84\x9E"
         "B"},
    };
    // One workspace serves every row, so each row also checks that text left in the buffer by the
    // row before does not leak into its result.
    TextWorkspace work;
    for (const Case& c : table) {
        // A map is built for each row, so a row that uses the empty table does not affect the rows
        // after it.
        const CaseMap map = c.libraryTable ? libraryCaseMap() : emptyCaseMap();
        EXPECT_STREQ(editText(c.value, c.edits, work, map), c.expected) << c.what;
    }
    // This loop relies on the case modes being consecutive integers from kCaseNone to
    // kCaseSentence. Empty input must come back empty in every mode, in both byte and Unicode
    // form.
    for (int mode = kCaseNone; mode <= kCaseSentence; ++mode) {
        for (bool unicode : {false, true}) {
            EXPECT_STREQ(editText("", caseMode(mode, unicode), work, libraryCaseMap()), "")
                << "empty value, mode " << mode << " unicode " << unicode;
        }
    }
}

// Pointer equality is the point here. When nothing needs editing, editText hands back the caller's
// own pointer, and empty affixes count as no edit. A case conversion returns other storage.
TEST(FeedTextPipeline, WithoutEditsTheValueItselfIsShown) {
    TextWorkspace work;
    const char* value = "as it came";
    EXPECT_EQ(editText(value, {}, work, libraryCaseMap()), value);
    EXPECT_EQ(editText(value, affixes("", ""), work, libraryCaseMap()), value);
    EXPECT_NE(editText(value, caseMode(kCaseLower), work, libraryCaseMap()), value);
    EXPECT_STREQ(value, "as it came");  // the caller's text is never edited
}

// The exact size 3602 for a 3000-byte value pins the growth rule. A change to that rule must
// update this number.
TEST(FeedTextPipeline, WorkingBufferGrowsByTheRuleAndNeverShrinks) {
    TextWorkspace work;
    EXPECT_STREQ(editText("x", caseMode(kCaseUpper), work, libraryCaseMap()), "X");
    EXPECT_EQ(work.size(), TextWorkspace::kInitialSize);

    const std::string big(3000, 'a');
    EXPECT_EQ(editText(big.c_str(), caseMode(kCaseUpper), work, libraryCaseMap()), std::string(3000, 'A'));
    EXPECT_EQ(work.size(), 3602u);
    // A later, shorter value leaves the grown size as it is.
    editText(std::string(100, 'b').c_str(), caseMode(kCaseUpper), work, libraryCaseMap());
    EXPECT_EQ(work.size(), 3602u);
}

TEST(FeedTextPipeline, PrefixAndSuffixAreCountedInTheBufferSize) {
    // A value just under the buffer size plus the longest prefix and suffix.
    TextWorkspace work;
    const std::string prefix(200, '<'), suffix(200, '>'), value(2040, 'v');
    // 200 + 2040 + 200 = 2440 bytes of output. The size check below requires room past the last
    // character for the terminator.
    const char* out = editText(value.c_str(), affixes(prefix.c_str(), suffix.c_str()), work, libraryCaseMap());
    EXPECT_EQ(std::string(out), prefix + value + suffix);
    EXPECT_GT(work.size(), std::strlen(out));
}

TEST(FeedTextPipeline, UnicodeConversionThatGrowsTheTextFits) {
    // U+0250 (2 bytes) becomes U+2C6F (3 bytes) in upper case: 1.5 times longer.
    std::string value;
    // 1500 two-byte characters make 3000 bytes in, and 1500 three-byte characters make 4500 bytes
    // out. The buffer must grow past the input's size.
    for (int i = 0; i < 1500; ++i) value += "\xC9\x90";
    std::string expected;
    for (int i = 0; i < 1500; ++i) expected += "\xE2\xB1\xAF";
    TextWorkspace work;
    EXPECT_EQ(std::string(editText(value.c_str(), caseMode(kCaseUpper, true), work, libraryCaseMap())), expected);
    EXPECT_GT(work.size(), expected.size());
}

TEST(FeedTextPipeline, LongTextsConvertWhole) {
    // More than 2048 UTF-16 units: converted completely, nothing cut.
    std::string value;
    // 2500 "é" are 2500 UTF-16 units and 5000 UTF-8 bytes, both in and out.
    for (int i = 0; i < 2500; ++i) value += "é";
    std::string expected;
    for (int i = 0; i < 2500; ++i) expected += "É";
    TextWorkspace work;
    EXPECT_EQ(std::string(editText(value.c_str(), caseMode(kCaseUpper, true), work, libraryCaseMap())), expected);
}

// fitText keeps at most limit bytes and never ends inside a UTF-8 sequence. For "a\xC3\xA9" with
// limit 2, the two-byte "é" would need bytes 2 to 3, so only "a" stays. The four-byte character
// with limit 4 fits exactly, and the "x" after it is dropped.
TEST(FeedTextPipeline, FitTextCutsOnACharacterBoundary) {
    TextWorkspace work;
    struct Fit {
        const char* text;
        std::size_t limit;
        const char* expected;
    } const table[] = {
        {"abc", 5, "abc"},
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"a\xC3\xA9", 2, "a"},
        {"a\xE2\x82\xAC", 3, "a"},
        {"\xF0\x9D\x84\x9E"
         "x",
         4, "\xF0\x9D\x84\x9E"},
        {"abc", 0, ""},
    };
    for (const Fit& f : table) {
        const std::string caller = f.text;
        EXPECT_STREQ(fitText(caller.c_str(), f.limit, work), f.expected) << f.text << " / " << f.limit;
        EXPECT_EQ(caller, f.text);  // cut in the workspace, not in the caller's text
    }
    // A text already in the workspace is cut where it is.
    const char* edited = editText("hello", caseMode(kCaseUpper), work, libraryCaseMap());
    // The text already sits at work.data(), so the same pointer comes back and "HELLO" is cut in
    // place to four bytes.
    EXPECT_EQ(fitText(edited, 4, work), work.data());
    EXPECT_STREQ(work.data(), "HELL");
}

}  // namespace
