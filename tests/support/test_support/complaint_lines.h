#pragma once
// What an example scene must not print: a user copies it, so a warning in its
// run is a mistake in the example.
#include <string>

namespace fontis_test {

// The lines of a kestra-host run's output that are neither frame listings nor
// the program's own progress lines (the library's banner, the scene loaded, the
// listener up, the run stopped), and the frame lines of commands that failed:
// warnings, errors and statements that changed nothing. One a line, empty when
// there are none. An unended last line is still arriving and is left out.
inline std::string complaintLines(const std::string& output) {
    auto startsWith = [](const std::string& line, const char* part) { return line.rfind(part, 0) == 0; };
    std::string found;
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        bool progress = line.empty() || startsWith(line, "****") || startsWith(line, "\t Fontis Version: ") ||
                        startsWith(line, "stopped after frame ") || startsWith(line, "Fontis: listening for UDP on ");
        progress = progress || (startsWith(line, "scene \"") && line.size() >= 15 &&
                                line.compare(line.size() - 8, 8, "\" loaded") == 0);
        if (startsWith(line, "[frame ")) progress = line.find("\" -> failed") == std::string::npos;
        if (!progress) found += line + "\n";
    }
    return found;
}

}  // namespace fontis_test
