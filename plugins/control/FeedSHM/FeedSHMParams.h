#pragma once
// FeedSHM's own parameters, in registration order.

#include "fontis_shared/TrimOptionRows.h"
#include "kestra/frame/ParameterTable.h"

namespace feedshm {

inline constexpr int kKeyMax = 200;
inline constexpr int kMarkerMax = 20;  // Until, From, Delimiter
inline constexpr int kRangeMax = 50;   // Range, LinesRange
inline constexpr int kUserDataSize = 120;

enum Argument : int { kVariableValue = 0, kExpression = 1 };

inline constexpr const char* kScopeEntries[] = {"Scene", "Global", " Distributed  ", nullptr};
inline constexpr const char* kArgumentEntries[] = {"Variable Value", "FT Expression", nullptr};

// Empty to LinesRange are the trim filter's option record; TrimOptions applies it.
#define FEEDSHM_PARAMETERS(P)                                       \
    P(Radio, ShmType, "Shared Memory Type", 0, kScopeEntries)       \
    P(String, ShmName, "Shared Memory Key Name", "", 50, kKeyMax)   \
    P(Radio, ExprType, "Transferred Argument", 0, kArgumentEntries) \
    P(String, Expression, "Expression String", "", 50, 200)         \
    P(Bool, TrimOptions, "Trim Options", 0)                         \
    FONTIS_TRIM_OPTION_ROWS(P)                                      \
    P(UserData, Reserved, kUserDataSize)
KESTRA_PARAMETER_TABLE(FeedSHMParams, FEEDSHM_PARAMETERS)

}  // namespace feedshm
