// The UTF-8 <-> UTF-16 codec: conversions, invalid input, bounded forms.
#include <gtest/gtest.h>

#include <string>

#include "fontis_shared/Utf16Text.h"

using namespace fontis;

namespace {

// A cut-off sequence ("\xC3" alone, or "\xE2\x82" before "A") becomes a single U+FFFD. Overlong
// forms, encoded surrogates and values above U+10FFFF instead give one U+FFFD per byte: two, three
// and four here.
TEST(Utf16Text, DecodesValidAndInvalidUtf8) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string units;
    } const table[] = {
        {"empty", "", u""},
        {"ASCII", "Az09", u"Az09"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes: a surrogate pair", "\xF0\x9D\x84\x9E", u"\U0001D11E"},
        {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"lone lead byte", "\xC3", u"\uFFFD"},
        {"cut sequence then ASCII",
         "\xE2\x82"
         "A",
         u"\uFFFD"
         "A"},
        {"stray continuation",
         "\x80"
         "a",
         u"\uFFFD"
         "a"},
        {"overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : table) {
        EXPECT_EQ(toUtf16(c.utf8), c.units) << c.what;
        // utf16Length must count exactly what toUtf16 produces, including for invalid input.
        EXPECT_EQ(utf16Length(c.utf8), c.units.size()) << c.what;
    }
}

TEST(Utf16Text, EncodesAndRoundTrips) {
    // Round trips must give back the same bytes, and utf8Length must equal the original byte
    // count.
    for (const std::string text : {"", "plain", "été €5 \xF0\x9D\x84\x9E!"}) {
        EXPECT_EQ(toUtf8(toUtf16(text)), text);
        EXPECT_EQ(utf8Length(toUtf16(text)), text.size());
    }
    // Unpaired surrogates become U+FFFD.
    EXPECT_EQ(toUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(toUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
}

// utf8ToUtf16 returns the UTF-16 units it wrote and sets used to the bytes it read. utf16ToUtf8
// returns the bytes it wrote and sets used to the units it read. With room for 2 units, "a" plus a
// surrogate pair would need 3, so only "a" goes in: 1 unit from 1 byte.
TEST(Utf16Text, BoundedFormsNeverSplitACharacter) {
    char16_t units[4] = {};
    std::size_t used = 0;
    EXPECT_EQ(utf8ToUtf16("a\xF0\x9D\x84\x9E", units, 2, &used), 1u);  // the pair does not fit
    EXPECT_EQ(used, 1u);
    EXPECT_EQ(utf8ToUtf16("a\xF0\x9D\x84\x9E", units, 3, &used), 3u);
    EXPECT_EQ(used, 5u);

    char bytes[8] = {};
    // "a" plus the 3-byte euro needs 4 bytes, so a 3-byte limit stops after "a".
    EXPECT_EQ(utf16ToUtf8(u"a\u20AC", bytes, 3, &used), 1u);  // the euro needs 3 more bytes
    EXPECT_EQ(used, 1u);
    EXPECT_EQ(utf16ToUtf8(u"a\u20AC", bytes, 4, &used), 4u);
    EXPECT_EQ(std::string(bytes, 4), "a\xE2\x82\xAC");
    EXPECT_EQ(utf16ToUtf8(u"\U0001D11E", bytes, 3, &used), 0u);
    EXPECT_EQ(used, 0u);

    // utf8Fit gives the longest prefix length in bytes, up to the limit, that ends on a character
    // boundary. A 4-byte character under a limit of 3 gives 0.
    EXPECT_EQ(utf8Fit("a\xC3\xA9", 2), 1u);
    EXPECT_EQ(utf8Fit("a\xC3\xA9", 3), 3u);
    EXPECT_EQ(utf8Fit("\xF0\x9D\x84\x9E"
                      "x",
                      3),
              0u);
}

}  // namespace
