/*
 * Declares FeedMath's parameters; the operation radio's index picks the same position in
 * FeedMath's kOperations, so the two lists must keep the same order.
 */
#pragma once
// FeedMath's own parameters, in registration order.

#include "kestra/frame/ParameterTable.h"

namespace feedmath {

// Null-ended, 18 entries; Avrg at index 17 matches Avg, the last entry of kOperations.
inline constexpr const char* kOperationEntries[] = {"+",   "-",   "*",   "/",    "Div",  "Mod",  "^",
                                                    "AND", "OR",  "Cos", "Sin",  "Rnd",  "Time", "++",
                                                    "--",  "Min", "Max", "Avrg", nullptr};

#define FEEDMATH_PARAMETERS(P)                             \
    P(String, arg1, "Argument 1", "", 20, 50)              \
    P(String, arg2, "Argument 2", "", 20, 50)              \
    P(String, result, "Result", "", 20, 50)                \
    P(Radio, operation, "Operation", 0, kOperationEntries) \
    P(Int, NOFDigits, "Decimal Places", 3, 0, 8)
KESTRA_PARAMETER_TABLE(FeedMathParams, FEEDMATH_PARAMETERS)

}  // namespace feedmath
