/*
 * Declares FeedKeyText's parameter table: four action slots (focus, defocus, Enter, change), each
 * with a radio mode and an action text of up to kActionMax characters. It also holds
 * click-to-focus, defocus-on-Enter and a reserved user-data block. A mode's value is its position
 * in the entry list: 0 is "No effect" (kNoEffect) and 3 is "New Line" (kNewLine).
 */
#pragma once
// FeedKeyText's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedkeytext {

inline constexpr int kActionMax = 200;
inline constexpr int kUserDataSize = 128;

// Action modes.
inline constexpr int kNoEffect = 0;
inline constexpr int kHostAction = 1;
inline constexpr int kPoolAction = 2;
inline constexpr int kNewLine = 3;  // Enter only

inline constexpr const char* kActionEntries[] = {"No effect", "KESTRA Action", "Fontis Action", nullptr};
// Only Enter has a fourth entry, and its default of 3 makes Enter insert a new line.
inline constexpr const char* kEnterEntries[] = {"No effect", "KESTRA Action", "Fontis Action", "New Line", nullptr};

// The entries are registered in this order, so reordering them changes the parameter layout.
#define FEEDKEYTEXT_PARAMETERS(P)                               \
    P(Bool, ClickToActivate, "Click To Focus", 1)               \
    P(Radio, onFocusMode, "On Focus", 0, kActionEntries)        \
    P(String, onFocusAction, "Action", "", 50, kActionMax)      \
    P(Radio, onDefocusMode, "On Defocus", 0, kActionEntries)    \
    P(String, onDefocusAction, "Action", "", 50, kActionMax)    \
    P(Radio, onEnterMode, "On Enter", 3, kEnterEntries)         \
    P(String, onEnterAction, "Action", "", 50, kActionMax)      \
    P(Bool, onEnterDefocus, "Defocus on Enter", 1)              \
    P(Radio, onDataChangeMode, "On Change", 0, kActionEntries)  \
    P(String, onDataChangeAction, "Action", "", 50, kActionMax) \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedKeyTextParams, FEEDKEYTEXT_PARAMETERS)

}  // namespace feedkeytext
