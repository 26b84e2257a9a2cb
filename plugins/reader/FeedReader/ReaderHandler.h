#pragma once
// What every source handler offers the worker: read the source named by the
// options and append the answer (pool command text, or plain text for shared
// memory) and, after a failure, the reason. A handler never throws to the
// worker and keeps nothing from one request to the next unless it says so.

#include <functional>
#include <string>

#include "CommandText.h"

namespace feedreader {

class ReaderLogger;

class ReaderHandler {
public:
    explicit ReaderHandler(ReaderLogger& log) : m_log(log) {}
    virtual ~ReaderHandler() = default;
    virtual bool read(const ReaderOptions& options, std::string& answer, std::string& error) = 0;

protected:
    // Logs a custom header line left out of a request (a WARNING).
    std::function<void(const std::string&)> headerLeftOutLog();

    ReaderLogger& m_log;
};

}  // namespace feedreader
