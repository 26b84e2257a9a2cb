#pragma once
// FeedCondition's comparisons of a value with an argument and the conditions
// decided from them.

#include <string>

namespace feedcondition {

enum Format { Number = 0, Text = 1, XY = 2, XYZ = 3 };
enum Condition { Less = 0, Greater, LessEqual, GreaterEqual, Equal, Between, True, False, If, ConditionCount };

// -1, 0 or 1 for value against argument. A negative precision is a tolerance
// for Number (|difference| within it compares equal); X Y and X Y Z give 0
// when the summed differences are below 2|p| (3|p|), else 1.
int compare(int format, const char* value, const char* argument, float precision);

// Longest word of a Between argument; longer words make the condition false.
inline constexpr std::size_t kMaxBetweenWord = 111;

// Whether the condition holds for the value and the evaluated argument.
// -1 for an unknown condition.
int holds(int condition, int format, const char* value, const char* argument, float precision);

}  // namespace feedcondition
