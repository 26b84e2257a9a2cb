/*
 * Declares FeedCondition's parameters as one X-macro list handed to KESTRA_PARAMETER_TABLE, which
 * builds FeedConditionParams from it. Each P row gives the kind, member, label and default, and
 * then an entry list or further numbers depending on the kind. The radio entry lists end with
 * nullptr.
 */
#pragma once
// FeedCondition's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedcondition {

inline constexpr const char* kFormatEntries[] = {"Number", "Text", "X Y", " X Y Z ", nullptr};
// Condition's default 3 counts into this list as 0 "<", 1 ">", 2 "<=", 3 ">=", so it selects ">=".
inline constexpr const char* kConditionEntries[] = {"<",       ">",    "<=",    ">=", "=",
                                                    "Between", "True", "False", "If", nullptr};
// Shared by ActionType and ElseActionType, and the ActionType enum below follows this order, so
// reordering the entries changes what a stored value means.
inline constexpr const char* kActionTypeEntries[] = {"Command", "Show", "Hide", nullptr};

// Rows are registered in this order, so inserting or moving one shifts every later row.
#define FEEDCONDITION_PARAMETERS(P)                                     \
    P(Radio, Format, "Format", 0, kFormatEntries)                       \
    P(Radio, Condition, "Condition", 3, kConditionEntries)              \
    P(String, Arguments, "Arguments", "", 50, 200)                      \
    P(Bool, CompareVectors, "Compare Vectors", 0)                       \
    P(Float, Precision, "Precision", 0.001f, 0.0f, 1000.0f)             \
    P(Bool, doOnce, "Do Once on Condition Change", 0)                   \
    P(Radio, ActionType, "Action Type", 0, kActionTypeEntries)          \
    P(String, Action, "Action", "", 80, 1024)                           \
    P(Bool, ElseEnable, "Else", 0)                                      \
    P(Radio, ElseActionType, "Else Action Type", 0, kActionTypeEntries) \
    P(String, ElseAction, "Else Action", "", 80, 1024)
KESTRA_PARAMETER_TABLE(FeedConditionParams, FEEDCONDITION_PARAMETERS)

// What a branch does.
enum ActionType { Command = 0, Show = 1, Hide = 2 };

}  // namespace feedcondition
