/*
 * Checks CaseTable, which reads case mappings from a file of semicolon-separated character data
 * lines, and PointerText, which turns a 64-bit value into 12 Base64 characters and back. The table
 * is built from a file written into a temporary folder. toUpper and toLower convert in place and
 * return whether a mapping was found. The pointer text helpers are also reached through
 * kestraDataHandler's static names.
 */
#include "fontis/CaseTable.h"
#include "fontis/PointerText.h"
#include "fontis/kestraDataHandler.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The lines cover a commented line, a CRLF line end, a second entry for 0041, a code above 0xFFFF
// and a last line with no line end.
const char* const kCaseLines =
    "# comment 0042;X;Lu;0;L;;;;;N;;;;0062;\n"
    "0041;LATIN CAPITAL LETTER A;Lu;0;L;;;;;N;;;;0061;\n"
    "0061;LATIN SMALL LETTER A;Ll;0;L;;;;;N;;;0041;;0041\n"
    "01C5;LATIN CAPITAL LETTER D WITH SMALL LETTER Z WITH CARON;Lt;0;L;<compat> 0044 017E;;;;N;LATIN LETTER CAPITAL D "
    "SMALL Z HACEK;;01C4;01C6;01C5\r\n"
    "0041;DUPLICATE;Lu;0;L;;;;;N;;;;0078;\n"
    "10400;DESERET CAPITAL LETTER LONG I;Lu;0;L;;;;;N;;;;10428;\n"
    "0100;LATIN CAPITAL LETTER A WITH MACRON;Lu;0;L;0041 0304;;;;N;LATIN CAPITAL LETTER A MACRON;;;0101;";

TEST(CaseTable, ConvertsCharactersOfTheTable) {
    TempFolder dir("case");
    const std::string path = dir.write("CapitalUnicodeData.txt", kCaseLines);
    // The constructor reads the whole file at once; a missing file is handled as in the next test.
    CaseTable t(path.c_str());
    const struct {
        wchar_t in;
        bool upper;
        bool found;
        wchar_t out;
    } cases[] = {
        {L'a', true, true, L'A'},      {L'A', false, true, L'a'},  // the first entry of a code wins
        {L'b', true, false, L'b'},                                 // commented out
        {0x01C6, true, true, 0x01C5},  {0x01C5, false, true, 0x01C6},
        {0x0101, true, true, 0x0100},                                    // last line without a line end
        {0x0100, false, true, 0x0101}, {0x10428, true, false, 0x10428},  // beyond 16 bits
        {L'z', false, false, L'z'},    {static_cast<wchar_t>(-5), true, false, static_cast<wchar_t>(-5)},
    };
    // Upper of 01C6 comes out as 01C5, the code of the line whose lowercase field is 01C6, not
    // that line's own uppercase 01C4.
    for (const auto& c : cases) {
        wchar_t ch = c.in;
        // A character without a mapping returns false and stays as it was, e.g. 'b' and the
        // negative value.
        EXPECT_EQ(c.upper ? t.toUpper(&ch) : t.toLower(&ch), c.found) << std::hex << static_cast<long>(c.in);
        EXPECT_EQ(ch, c.out) << std::hex << static_cast<long>(c.in);
    }
    // The same table converts char16_t through its own overload.
    char16_t u = u'a';
    EXPECT_TRUE(t.toUpper(&u));
    EXPECT_EQ(u, u'A');
    // A null pointer returns false instead of being read.
    EXPECT_FALSE(t.toUpper(static_cast<wchar_t*>(nullptr)));
}

TEST(CaseTable, MissingFileLeavesMapsEmpty) {
    // An unreadable path leaves both maps empty: size is 0 and every conversion fails without
    // changing the character.
    CaseTable t("/nonexistent/CapitalUnicodeData.txt");
    wchar_t c = L'a';
    EXPECT_FALSE(t.toUpper(&c));
    EXPECT_EQ(c, L'a');
    EXPECT_EQ(t.size(), 0u);
}

// Any 8-byte value needs 12 Base64 characters with exactly one '=' of padding. The cases include
// 0, all bits set and single high and low bits.
TEST(PointerText, RoundTrips) {
    const std::uint64_t values[] = {0, 1, 1ull << 63, ~0ull, 0x0123456789ABCDEFull, 0xFFull, 0x8000ull};
    for (std::uint64_t v : values) {
        const std::string text = PointerText::PtrToBase64(v);
        EXPECT_EQ(text.size(), 12u);
        EXPECT_EQ(text.back(), '=');
        EXPECT_EQ(PointerText::Base64ToPtr(text.c_str()), v) << text;
        // Handlers reach the same helpers by the handler base's name.
        EXPECT_EQ(kestraDataHandler::Base64ToPtr(kestraDataHandler::PtrToBase64(v).c_str()), v);
    }
}

TEST(PointerText, DecodingRules) {
    // 0 and 1 differ only in the first characters, so the least significant byte is encoded first.
    EXPECT_EQ(PointerText::PtrToBase64(0), "AAAAAAAAAAA=");
    EXPECT_EQ(PointerText::PtrToBase64(1), "AQAAAAAAAAA=");
    const struct {
        const char* text;
        std::uint64_t expected;
    } cases[] = {
        {"", 0},
        {"AQAAAAAAAAAA", 1},   // 12 characters, the ninth byte dropped
        {"AQAAAAAAAAAAA", 0},  // 13 characters
        {"AQ==", 1},
        {"AQ", 1},  // incomplete group of 2 gives 1 byte
        {"A", 0},   // incomplete group of 1 gives none
        {"//8", 0xFFFF},
        {"AQ!Z", 1},  // stops at a character outside the alphabet
        {"AQ=Z", 1},
    };
    // No input makes decoding fail. Each malformed text decodes to the whole bytes before the
    // problem, and anything over 12 characters decodes to 0.
    for (const auto& c : cases) EXPECT_EQ(PointerText::Base64ToPtr(c.text), c.expected) << c.text;
    // A null text decodes to 0.
    EXPECT_EQ(PointerText::Base64ToPtr(nullptr), 0u);
    EXPECT_EQ(std::string(PointerText::pchzBase64AlphaBet).size(), 64u);
}

}  // namespace
