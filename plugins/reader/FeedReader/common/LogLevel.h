#pragma once
// The levels of the reader's log: a line is written when its level is at
// most the level the read asked for (logLevel), so 0 writes FATAL lines
// only and 4 every line.

namespace feedreader {

enum LogLevel : int { kFatal = 0, kError = 1, kWarning = 2, kInfo = 3, kDebug = 4 };

// The name of a level, "" for a number that is none.
inline const char* levelName(int level) {
    static constexpr const char* names[] = {"FATAL", "ERROR", "WARNING", "INFO", "DEBUG"};
    return level >= 0 && level <= 4 ? names[level] : "";
}

}  // namespace feedreader
