// Scene files with reader instances for the tests that run kestra-host, and
// the reader's log files read back.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace reader_scene {

// A text as the content of a JSON string.
inline std::string jsonText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A container NAME holding one reader with `params` (JSON members) that
// loads at the first frame, and again every `interval` seconds, into the
// table T with the prefix NAME_, and a child "Console" whose text shows
// NAME_READER_CONSOLE (filled with showData).
inline std::string readerContainer(const std::string& name, const std::string& params, bool showData = true,
                                   const std::string& interval = "100.0") {
    return R"({ "name": ")" + name + R"(", "functions": [ { "plugin": "FeedReader", "params": {
        )" +
           params + R"(, "table": "T", "show_data": )" + (showData ? "true" : "false") + R"(,
        "varsPrefix": ")" +
           name + R"(_", "autoLoad": true, "autoLoadInterval": )" + interval + R"( } } ],
      "children": [ { "name": "Console", "geometry": { "type": "TEXT", "params": { "text": "" } },
        "functions": [ { "plugin": "FeedText", "params": { "FieldName": ")" +
           name + R"(_READER_CONSOLE" } } ] } ] })";
}

// An SQL reader's parameters.
inline std::string sqlParams(const std::string& connStr, const std::string& query) {
    return R"("queryMode": 1, "connStr": ")" + jsonText(connStr) + R"(", "query": ")" + jsonText(query) + "\"";
}

// A scene of these containers, with scene functions (JSON objects) when given.
inline std::string sceneText(const std::string& name, const std::vector<std::string>& containers,
                             const std::string& functions = {}) {
    std::string out = R"({ "scene": ")" + name + "\", ";
    if (!functions.empty()) out += R"("functions": [ )" + functions + " ], ";
    out += R"("containers": [ )";
    for (std::size_t i = 0; i < containers.size(); ++i) out += (i ? ", " : "") + containers[i];
    return out + " ] }";
}

// Every reader log file in `folder`, together.
inline std::string folderLogs(const std::filesystem::path& folder) {
    std::string log;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".log") {
            std::ifstream in(e.path());
            log.append(std::istreambuf_iterator<char>(in), {});
        }
    return log;
}

}  // namespace reader_scene
