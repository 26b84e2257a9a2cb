/*
 * Defines FeedInteractive's parameter table as one X-macro list: ten fixed rows, then fifty key
 * actions that FEEDINTERACTIVE_KEY_ACTION stamps out at six rows each. The fixed rows are three
 * click actions and one mouse-down action, each a mode radio followed by its text, then the cursor
 * switch and its style. KESTRA_PARAMETER_TABLE turns the list into FeedInteractiveParams with an
 * Id per row. The Ids are sequential, so keyRow can compute any key action's row by arithmetic.
 * For that to hold, the macro's field order must match KeyField and exactly kFirstKeyRow rows must
 * come before the first key action. kKeyNames and kKeyCodes are parallel arrays, both indexed by
 * the List choice stored in a key row.
 */
#pragma once
// FeedInteractive's parameters in registration order: the click and
// mouse-down actions, the cursor, and fifty key actions of six parameters
// each. The host numbers them from 1 in this order; a change notice is
// translated back through this one table.

#include <cstdint>

#include "kestra/frame/ParameterTable.h"
#include "kestra/frame/PluginIdentity.h"

namespace feed_interactive {

// The name, data folder and scene-function type that registerPlugin registers before any parameter
// row.
inline constexpr kestra::frame::PluginIdentity kIdentity{"FeedInteractive", kestra::frame::kDataFolder,
                                                         kestra::frame::PluginType::SceneFunction};

// Modes of the click and mouse-down actions.
enum ActionMode : std::int32_t { kAlways = 0, kClearAreaOnly = 1, kNever = 2 };
// The strings are in ActionMode order, so a radio's stored index compares directly with kAlways,
// kClearAreaOnly and kNever; the trailing nullptr ends the list. Example: a stored 1 is Clear Area
// Only, which runAction runs only when the pick found no valid container.
inline constexpr const char* kActionModes[] = {"Always", "Clear Area Only", "Never", nullptr};

// The cursor style radio defaults to index 1, which is "ARROW" here. guiStatus shows that radio
// only while changeCursor is set. The nullptr ends the list and is not a choice.
inline constexpr const char* kCursorStyles[] = {"APPSTARTING", "ARROW",  "CROSS",   "HAND",    "HELP",     "IBEAM",
                                                "ICON",        "NO",     "SIZE",    "SIZEALL", "SIZENESW", "SIZENS",
                                                "SIZENWSE",    "SIZEWE", "UPARROW", "WAIT",    nullptr};

// The key list and the virtual-key code each entry stands for ("+" to "*"
// are the numeric keypad's keys).
inline constexpr const char* kKeyNames[] = {
    "Left",      "Right",    "Up",     "Down", "Space", "Enter", "F1",   "F2",  "F3",     "F4",     "F5",  "F6",
    "F7",        "F8",       "F9",     "F10",  "F11",   "F12",   "Home", "End", "Insert", "Delete", "Esc", "Tab",
    "BackSpace", "PageDown", "PageUp", "a",    "b",     "c",     "d",    "e",   "f",      "g",      "h",   "i",
    "j",         "k",        "l",      "m",    "n",     "o",     "p",    "q",   "r",      "s",      "t",   "u",
    "v",         "w",        "x",      "y",    "z",     "1",     "2",    "3",   "4",      "5",      "6",   "7",
    "8",         "9",        "0",      "+",    "-",     ",",     ".",    "/",   "*",      nullptr};
// kKeyCodes[i] is the code for kKeyNames[i], and keyEvent compares the low 16 bits of the released
// key with kKeyCodes[choice]. Example: choice 27 is "a" and gives 65. A new key must be added at
// the same position in both arrays, or every later choice maps to the wrong code.
inline constexpr std::int32_t kKeyCodes[] = {
    37, 39, 38, 40, 32, 13, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 36,  35,  45,  46,  27,
    9,  8,  34, 33, 65, 66, 67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,
    84, 85, 86, 87, 88, 89, 90,  49,  50,  51,  52,  53,  54,  55,  56,  57,  48,  107, 109, 108, 110, 111, 106};
// keyEvent skips any stored choice outside [0, kKeyCount).
inline constexpr int kKeyCount = 69;
// The code table must have exactly one entry per key.
static_assert(sizeof(kKeyCodes) / sizeof(kKeyCodes[0]) == kKeyCount);
// The name table has one extra entry for its nullptr terminator.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == kKeyCount + 1);

// Together with the four mouse expressions this makes kExpressionCount 54. It must equal the
// number of FEEDINTERACTIVE_KEY_ACTION lines below (0 to 49), because every loop over key actions
// indexes rows and expressions with it.
inline constexpr int kKeyActions = 50;
// 10 is the count of fixed rows before the first key action. Example: key action 3's action text
// is at 10 + 18 + 5 = 33. registerPlugin also splits the registration at this row.
inline constexpr int kFirstKeyRow = 10;  // rows of key action k start at 10 + 6k
// Must equal the number of P entries in FEEDINTERACTIVE_KEY_ACTION, which is also kAction + 1.
// parameterChanged uses it to split a row back into an action number and a field.
inline constexpr int kKeyRowCount = 6;
// Offsets of a key action's rows from its first.
enum KeyField : int { kIsActive = 0, kAlt = 1, kCtrl = 2, kShift = 3, kKey = 4, kAction = 5 };

// clang-format off
#define FEEDINTERACTIVE_KEY_ACTION(P, k)                                  \
    P(Bool, isActive##k, "Key Action " #k " Active", 0)                   \
    P(Bool, alt##k, "Alt For Action " #k, 0)                              \
    P(Bool, ctrl##k, "Ctrl For Action " #k, 0)                            \
    P(Bool, shift##k, "Shift For Action " #k, 0)                          \
    P(List, key##k, "Key For Action " #k, 0, kKeyNames, 400, 80)          \
    P(String, action##k, "Action For Action " #k, "", 100, 2048)

// The order here is the row order. The four mode and text pairs come in the order left, middle and
// right click, then left mouse-down, which matches Expression 0 to 3 and Lifecycle's kClickRows.
// changeCursor and cursorStyle close the fixed part as rows 8 and 9. Inserting a fixed row
// therefore shifts every key row and requires changing kFirstKeyRow.
#define FEEDINTERACTIVE_PARAMETERS(P)                                                \
    P(Radio, clickActionTypeL, "Left Mouse Click Type", 0, kActionModes)             \
    P(String, clickActionL, "Left Mouse Click Action", "", 100, 2048)                \
    P(Radio, clickActionTypeM, "Middle Mouse Click Type", 0, kActionModes)           \
    P(String, clickActionM, "Middle Mouse Click Action", "", 100, 2048)              \
    P(Radio, clickActionTypeR, "Right Mouse Click Type", 0, kActionModes)            \
    P(String, clickActionR, "Right Mouse Click Action", "", 100, 2048)               \
    P(Radio, mouseDownActionTypeL, "Left Mouse Down Type", 0, kActionModes)          \
    P(String, mouseDownActionL, "Left Mouse Down Action", "", 100, 2048)             \
    P(Bool, changeCursor, "Change Cursor", 0)                                        \
    P(Radio, cursorStyle, "Cursor Style", 1, kCursorStyles)                          \
    FEEDINTERACTIVE_KEY_ACTION(P, 0)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 1)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 2)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 3)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 4)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 5)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 6)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 7)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 8)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 9)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 10)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 11)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 12)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 13)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 14)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 15)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 16)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 17)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 18)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 19)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 20)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 21)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 22)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 23)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 24)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 25)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 26)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 27)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 28)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 29)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 30)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 31)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 32)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 33)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 34)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 35)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 36)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 37)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 38)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 39)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 40)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 41)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 42)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 43)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 44)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 45)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 46)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 47)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 48)                                               \
    FEEDINTERACTIVE_KEY_ACTION(P, 49)
// clang-format on
KESTRA_PARAMETER_TABLE(FeedInteractiveParams, FEEDINTERACTIVE_PARAMETERS)

using Param = FeedInteractiveParams::Id;

// The row of field f of key action k.
constexpr Param keyRow(int k, KeyField f) { return static_cast<Param>(kFirstKeyRow + kKeyRowCount * k + f); }

}  // namespace feed_interactive
