#pragma once
// The host command that invokes a script function with one argument.

#include <optional>
#include <string>

namespace feedscript {

// Longest command, terminator excluded.
inline constexpr std::size_t kMaxCommand = 8191;

// "1 #<target>*SCRIPT INVOKE <function> <argument>", the argument enclosed in
// double quotes (inner quotes and backslashes escaped) when `wrap` is on.
// Nothing, with a message, when the function name or the argument could break
// the command or the command is too long.
std::optional<std::string> scriptCommand(int target, const std::string& function, const std::string& argument,
                                         bool wrap);

}  // namespace feedscript
