// A program started by the shell after a set-up of its own (a limit, a file
// opened), which the program, and so what it starts, inherits.
#pragma once

#include <string>
#include <vector>

namespace reader_scene {

inline std::vector<std::string> underShell(const std::string& setUp, const std::vector<std::string>& program) {
    std::vector<std::string> args = {"/bin/sh", "-c", setUp + "; exec \"$0\" \"$@\""};
    args.insert(args.end(), program.begin(), program.end());
    return args;
}

}  // namespace reader_scene
