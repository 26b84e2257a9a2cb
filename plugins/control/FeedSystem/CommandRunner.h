#pragma once
// Runs command lines through the system's command interpreter, either waiting
// for them or on threads of their own. The threads are tracked: finished ones
// are joined before a new one starts, at most kMaxRunning run at once, and the
// module joins every one before it unloads.

#include <cstddef>
#include <string>

namespace feedsystem {

// Longest command line, terminator excluded.
inline constexpr std::size_t kMaxCommand = 8191;
// Commands running on their own threads at once.
inline constexpr std::size_t kMaxRunning = 32;

// Runs the command and waits for it; false when it was refused.
bool runAndWait(const std::string& command);
// Starts the command on a thread with its own copy of the text; false when
// it was refused (too long, or too many still running).
bool runDetached(const std::string& command);
// Waits for every command started by runDetached.
void joinAll();
// Commands started by runDetached that have not been joined yet.
std::size_t running();

}  // namespace feedsystem
