// The in-place text editor on its own: keys, cursor moves over lines, the
// shifted rows, and characters that are more than one byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextEditor.h"

namespace feed_manipulate {
namespace {

using KeyResult = TextEditor::KeyResult;

// One row of the key table: the text to load, the key codes applied in order under a single shift
// state, and the text, line and column expected afterwards.
struct KeyCase {
    const char* name;
    std::string text;
    std::vector<int> keys;
    bool shift;
    std::string expected;
    // The line counts from 1 and the column from 0, in characters rather than bytes, so the
    // two-byte result of CodesAboveAsciiAreLatin1Characters ends at column 1.
    int line, column;
};

class EditorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditorKeys, EndWhereTheyShould) {
    // Each case gets a fresh editor, so the keys start from where load leaves the cursor, at the
    // end of the last line.
    const KeyCase& c = GetParam();
    TextEditor editor;
    editor.load(c.text.c_str());
    for (int key : c.keys) editor.applyKey(key, c.shift);
    EXPECT_EQ(editor.text(), c.expected);
    EXPECT_EQ(editor.line(), c.line);
    EXPECT_EQ(editor.column(), c.column);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EditorKeys, ::testing::Values(
    KeyCase{"BackSpaceAtTheEnd", "ab", {8}, false, "a", 1, 1},
    KeyCase{"BackSpaceAtTheStartDoesNothing", "ab", {36, 8}, false, "ab", 1, 0},
    KeyCase{"DeleteAtTheCursor", "ab", {36, 46}, false, "b", 1, 0},
    KeyCase{"DeleteAtTheEndDoesNothing", "ab", {46}, false, "ab", 1, 2},
    KeyCase{"BackSpaceJoinsLines", "ab\ncd", {36, 8}, false, "abcd", 1, 2},
    KeyCase{"EnterInsertsALineFeed", "ab", {13}, false, "ab\n", 2, 0},
    KeyCase{"SpaceAndLetters", "", {72, 32, 73}, false, "h i", 1, 3},
    KeyCase{"ShiftTypesCapitals", "", {72, 73}, true, "HI", 1, 2},
    KeyCase{"DigitsAndPunctuation", "", {49, 50, 44, 47, 59, 61, 91, 96}, false, "12,/;=[`", 1, 8},
    KeyCase{"ShiftedRow", "", {49, 50, 44, 45, 47, 57, 48, 59, 61, 91, 92, 93, 96, 192, 219, 220, 221}, true,
            "!@<_?():+{|}~`[\\]", 1, 17},
    KeyCase{"CodesAboveAsciiAreLatin1Characters", "", {192}, false, "\xC3\x80", 1, 1},
    KeyCase{"HomeAndEnd", "abc", {36, 39, 35}, false, "abc", 1, 3},
    KeyCase{"LeftFromTheFirstColumnGoesToThePreviousLineEnd", "ab\ncd", {36, 37}, false, "ab\ncd", 1, 2},
    KeyCase{"LeftOnTheFirstLineStopsAtTheStart", "ab", {36, 37}, false, "ab", 1, 0},
    KeyCase{"RightPastTheEndGoesToTheNextLine", "ab\ncd", {38, 39}, false, "ab\ncd", 2, 0},
    KeyCase{"RightAtTheVeryEndStays", "ab", {39}, false, "ab", 1, 2},
    KeyCase{"UpKeepsTheColumnWithinTheLine", "a\nbcd", {38}, false, "a\nbcd", 1, 1},
    KeyCase{"UpOnTheFirstLineStays", "abc", {38}, false, "abc", 1, 3},
    KeyCase{"DownKeepsTheColumnWithinTheLine", "abc\nd", {38, 40}, false, "abc\nd", 2, 1},
    KeyCase{"DownOnTheLastLineStays", "ab\ncd", {40}, false, "ab\ncd", 2, 2},
    KeyCase{"CarriageReturnsEndLinesToo", "a\rbc", {}, false, "a\rbc", 2, 2},
    KeyCase{"ACarriageReturnAndLineFeedAreTwoLineEnds", "a\r\nb", {}, false, "a\r\nb", 3, 1},
    KeyCase{"BackSpaceTakesAWholeCharacter", "a\xC3\xA9", {8}, false, "a", 1, 1},
    KeyCase{"TypingBetweenCharacters", "ac", {37, 66}, false, "abc", 1, 2}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(TextEditor, LoadsWithTheCursorAtTheEndOfTheLastLine) {
    TextEditor editor;
    // The cursor lands after the six characters of the second line.
    editor.load("first\nsecond");
    EXPECT_EQ(editor.line(), 2);
    EXPECT_EQ(editor.column(), 6);
    editor.load(nullptr);
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(editor.line(), 1);
    EXPECT_EQ(editor.column(), 0);
}

TEST(TextEditor, BytesThatBeginNoCharacterGoBackAsTheyCame) {
    TextEditor editor;
    // Seven bytes count as seven characters, so no odd byte is merged with its neighbours, and the
    // text comes back byte for byte.
    const std::string odd = "a\xFF\xC3(b\xE2\x82";
    editor.load(odd.c_str());
    EXPECT_EQ(editor.text(), odd);
    EXPECT_EQ(editor.characters(), 7u);
    // The final byte is a character of its own, so one back step removes only it.
    editor.applyKey(8, false);
    EXPECT_EQ(editor.text(), odd.substr(0, odd.size() - 1));
}

TEST(TextEditor, SaysWhetherAKeyWasUsedAndWhetherItChangedAnything) {
    TextEditor editor;
    editor.load("ab");
    // Unused means the editor ignores the key.
    EXPECT_EQ(editor.applyKey(112, false), KeyResult::Unused);  // F1
    EXPECT_EQ(editor.applyKey(16, false), KeyResult::Unused);
    // Used means the key is taken but the cursor is already where the key would put it.
    EXPECT_EQ(editor.applyKey(35, false), KeyResult::Used);  // End at the end
    // A cursor move with the text untouched also counts as Changed; the next key then types before
    // the old first character, giving "aab".
    EXPECT_EQ(editor.applyKey(36, false), KeyResult::Changed);
    EXPECT_EQ(editor.applyKey(65, false), KeyResult::Changed);
    EXPECT_EQ(editor.text(), "aab");
}

TEST(TextEditor, TypedCodes) {
    // typedCode gives the character code a key types, lowercase unless shifted, with the symbol of
    // the shifted digit row.
    EXPECT_EQ(typedCode(65, false), 97);
    EXPECT_EQ(typedCode(90, true), 90);
    EXPECT_EQ(typedCode(13, false), 10);
    EXPECT_EQ(typedCode(54, true), 94);
    EXPECT_EQ(typedCode(52, false), 52);
    // A code outside the typed set gives 0.
    EXPECT_EQ(typedCode(186, false), 0);
    EXPECT_EQ(typedCode(27, false), 0);
}

}  // namespace
}  // namespace feed_manipulate
