#pragma once
// The host commands FeedParameter sends: a SET of a value, or an INVOKE of a
// push button, addressed by target kind. Pure text work, so it runs without a
// host.

#include <optional>
#include <string>

namespace feedparameter {

struct CommandTarget {
    int target = 0;            // Target
    long object = -1;          // the container's id, or the scene's for Scene and Scene Script
    std::string functionName;  // Function and Scene
    std::string paramName;
};

// The command; `value` null makes the INVOKE form. Nothing, and *why set,
// when a name or the value may not go into a host command.
std::optional<std::string> buildCommand(const CommandTarget& t, const char* value, std::string* why = nullptr);

}  // namespace feedparameter
