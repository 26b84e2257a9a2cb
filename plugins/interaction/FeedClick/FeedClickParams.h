/*
 * Lists FeedClick's parameters once, through an X-macro that KESTRA_PARAMETER_TABLE expands into
 * FeedClickParams; each row gives a kind, a member name, a label and a default, then two numbers
 * for strings or a null-terminated choice list for radios.
 */
#pragma once
// FeedClick's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedclick {

inline constexpr const char* kSettings[] = {"Simple", " Advanced ", nullptr};
// Behaviour indexes 0 to 2 are the values perFrame compares: 1 picks on mouse movement, 2 picks
// every cycle.
inline constexpr const char* kBehaviours[] = {"Only On Click", "On Click and Move", "Always", nullptr};

// The ten String rows keep the Action order that the text array in parse relies on.
#define FEEDCLICK_PARAMETERS(P)                                            \
    P(Radio, settings, "Settings", 0, kSettings)                           \
    P(String, mouseDown, "On Mouse Down", "", 50, 2000)                    \
    P(String, mouseDownChild, "\tOn Mouse Down Child", "", 50, 2000)       \
    P(String, mouseUp, "On Mouse Up", "", 50, 2000)                        \
    P(String, mouseUpChild, "\tOn Mouse Up Child", "", 50, 2000)           \
    P(String, Click, "On Click", "", 50, 2000)                             \
    P(String, ClickChild, "\tOn Click Child", "", 50, 2000)                \
    P(String, Enter, "On Enter", "", 50, 2000)                             \
    P(String, EnterChild, "\tOn Enter Child", "", 50, 2000)                \
    P(String, Leave, "On Leave", "", 50, 2000)                             \
    P(String, LeaveChild, "\tOn Leave Child", "", 50, 2000)                \
    P(Radio, behaviour, "Behaviour (affects performance)", 0, kBehaviours) \
    P(UserData, Reserved, 96)
KESTRA_PARAMETER_TABLE(FeedClickParams, FEEDCLICK_PARAMETERS)

}  // namespace feedclick
