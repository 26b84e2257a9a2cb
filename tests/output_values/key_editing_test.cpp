// Key events and text edits of the keyboard text entry, without a host.
#include <gtest/gtest.h>

#include <string>

#include "KeyEditing.h"

using feedkeytext::KeyEvent;
using feedkeytext::KeyRole;

namespace {

// Tests the keyboard entry's helpers without a host: parseKeyEvent turns a pool value into one of
// the words FOCUS, DEFOCUS and CLEAR or a key code with a down flag; roleOf gives a virtual key's
// role and, for characters, the character under the shift state; appendCharacter and
// removeLastCharacter edit the text under the kMaxEditLength cap.
TEST(KeyEditing, ParsesWordsAndKeyEvents) {
    const struct {
        const char* value;
        KeyEvent::Kind kind;
        int code, down;
    } cases[] = {
        {"FOCUS", KeyEvent::Kind::Focus, 0, 0},
        {"DEFOCUS", KeyEvent::Kind::Defocus, 0, 0},
        {"CLEAR", KeyEvent::Kind::Clear, 0, 0},
        {"focus", KeyEvent::Kind::None, 0, 0},
        {"FOCUS ", KeyEvent::Kind::None, 0, 0},
        {"65 1", KeyEvent::Kind::Key, 65, 1},
        {"  16\t0", KeyEvent::Kind::Key, 16, 0},
        {"+65 +1", KeyEvent::Kind::Key, 65, 1},
        {"65 1 trailing", KeyEvent::Kind::Key, 65, 1},
        {"-3 1", KeyEvent::Kind::Key, -3, 1},
        {"65", KeyEvent::Kind::None, 0, 0},
        {"65 x", KeyEvent::Kind::None, 0, 0},
        {"", KeyEvent::Kind::None, 0, 0},
        {"99999999999 1", KeyEvent::Kind::None, 0, 0},
        {"65 99999999999", KeyEvent::Kind::None, 0, 0},
    };
    // Words match only exactly, so lower case or a trailing blank give None. A key needs two
    // integers within int range; leading blanks, tabs and plus signs are accepted and text after
    // the second is ignored. Code and down are checked only for Key results.
    for (const auto& c : cases) {
        const KeyEvent e = feedkeytext::parseKeyEvent(c.value);
        EXPECT_EQ(e.kind, c.kind) << c.value;
        if (c.kind == KeyEvent::Kind::Key) {
            EXPECT_EQ(e.code, c.code) << c.value;
            EXPECT_EQ(e.down, c.down) << c.value;
        }
    }
}

TEST(KeyEditing, RolesOfVirtualKeys) {
    const struct {
        int code;
        bool shift;
        KeyRole role;
        char c;
    } cases[] = {
        {16, false, KeyRole::Shift, 0},      {17, false, KeyRole::Ctrl, 0},        {13, false, KeyRole::Enter, 0},
        {8, false, KeyRole::Backspace, 0},   {65, false, KeyRole::Character, 'a'}, {90, true, KeyRole::Character, 'Z'},
        {48, true, KeyRole::Character, '0'}, {57, false, KeyRole::Character, '9'}, {32, false, KeyRole::Character, ' '},
        {91, false, KeyRole::Ignored, 0},    {47, false, KeyRole::Ignored, 0},     {-1, false, KeyRole::Ignored, 0},
    };
    // Letter codes give lower case unless shift is held; digits and space ignore shift (48 with
    // shift is '0'). Codes outside the handled set, negative ones included, are Ignored.
    for (const auto& c : cases) {
        char out = 0;
        EXPECT_EQ(feedkeytext::roleOf(c.code, c.shift, &out), c.role) << c.code;
        if (c.role == KeyRole::Character) {
            EXPECT_EQ(out, c.c) << c.code;
        }
    }
}

// Removing from an empty text leaves it empty, and a UTF-8 sequence is removed whole, not byte by
// byte.
TEST(KeyEditing, AppendsAtTheEndAndRemovesOneCharacter) {
    std::string text;
    EXPECT_TRUE(feedkeytext::appendCharacter(text, 'a'));
    EXPECT_TRUE(feedkeytext::appendCharacter(text, 'b'));
    EXPECT_EQ(text, "ab");
    feedkeytext::removeLastCharacter(text);
    EXPECT_EQ(text, "a");
    feedkeytext::removeLastCharacter(text);
    feedkeytext::removeLastCharacter(text);
    EXPECT_EQ(text, "");
    text = "caf\xC3\xA9";  // a two-byte character goes whole
    feedkeytext::removeLastCharacter(text);
    EXPECT_EQ(text, "caf");
}

TEST(KeyEditing, TypingStopsAtTheEditLength) {
    // One below the cap still takes a character; at the cap the append returns false and the text
    // stays unchanged. A text already over the cap is not cut, and removal still works on it.
    std::string text(feedkeytext::kMaxEditLength - 1, 'x');
    EXPECT_TRUE(feedkeytext::appendCharacter(text, 'y'));
    EXPECT_FALSE(feedkeytext::appendCharacter(text, 'z'));
    EXPECT_EQ(text.size(), feedkeytext::kMaxEditLength);
    std::string longer(500, 'x');  // a longer text from the geometry is kept
    EXPECT_FALSE(feedkeytext::appendCharacter(longer, 'z'));
    feedkeytext::removeLastCharacter(longer);
    EXPECT_EQ(longer.size(), 499u);
}

}  // namespace
