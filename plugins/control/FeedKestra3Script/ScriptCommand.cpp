/*
 * Builds the SCRIPT INVOKE command text, checking the function name and the argument with the
 * shared command guards before joining them, and the whole length after. Any refusal returns
 * nothing instead of a command.
 */
#include "ScriptCommand.h"

#include <cstdio>

#include "fontis_shared/CommandValueGuard.h"

namespace feedscript {

namespace {
constexpr const char* kWho = "FeedKestra3Script";
}

std::optional<std::string> scriptCommand(int target, const std::string& function, const std::string& argument,
                                         bool wrap) {
    if (!fontis::commandValueAllowed(function, kWho, kMaxCommand)) return std::nullopt;
    std::string arg;
    if (wrap) {
        // Wrapped, the argument is quoted and escaped so it stays one argument even with blanks;
        // unwrapped, it must pass the same check as the function name.
        if (!fontis::quoteCommandArgument(argument, arg, kWho, kMaxCommand)) return std::nullopt;
    } else {
        if (!fontis::commandValueAllowed(argument, kWho, kMaxCommand)) return std::nullopt;
        arg = argument;
    }
    // Example: target 12, function Show and argument 5 unwrapped give "1 #12*SCRIPT INVOKE Show
    // 5".
    std::string command = "1 #" + std::to_string(target) + "*SCRIPT INVOKE " + function + " " + arg;
    // Each part may be within kMaxCommand while the joined command is longer, so the whole is
    // checked again.
    if (command.size() > kMaxCommand) {
        std::printf("%s: command refused: longer than %zu characters\n", kWho, kMaxCommand);
        return std::nullopt;
    }
    return command;
}

}  // namespace feedscript
