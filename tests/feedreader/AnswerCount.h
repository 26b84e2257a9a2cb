// A reader's answers counted in a scene run by kestra-host, so that a test
// that checks what a repeated read says (or does not say again) waits for the
// reads it needs instead of a fixed time.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

#include "test_support/host_process.h"

namespace reader_scene {

// The container `name`: it counts every write of `countField`, a field the
// reader writes with each answer, the same value too (its
// "<prefix>READER_NUM_RECORDS" when the answer writes records into a field,
// its "<prefix>READER_CONSOLE" with show_data), and shows the count.
inline std::string answerCounter(const std::string& countField, const std::string& name = "Answers") {
    return R"({ "name": ")" + name + R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedCounter", "params": { "FieldName": ")" +
           countField + R"(", "outfield": ")" + name + R"(_counted" } },
                     { "plugin": "FeedText", "params": { "FieldName": ")" +
           name + R"(_counted" } } ] })";
}

// The last count the counter `name` showed; 0 before it showed one.
inline long answersShown(const std::string& output, const std::string& name = "Answers") {
    const std::string shown = name + ": geometry TEXT.text: \"";
    const std::size_t at = output.rfind(shown);
    if (at == std::string::npos) return 0;
    const std::size_t count = output.find("-> \"", at);
    return count == std::string::npos ? 0 : std::strtol(output.c_str() + count + 4, nullptr, 10);
}

// Reads the output until the counter `name` shows `more` answers past the
// count it shows now; false when they do not come within `seconds`. What an
// answer makes the reader say is printed before the count of that answer, so
// two more are needed to be sure one whole answer came after what was seen.
inline bool waitForMoreAnswers(fontis_test::HostProcess& host, long more, const std::string& name = "Answers",
                               int seconds = 120) {
    const long wanted = answersShown(host.output, name) + more;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (answersShown(host.output, name) < wanted) {
        if (std::chrono::steady_clock::now() > end) return false;
        host.readFor(50);
    }
    return true;
}

}  // namespace reader_scene
