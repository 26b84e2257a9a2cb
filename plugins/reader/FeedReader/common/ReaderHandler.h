#pragma once
// What every source handler offers the worker: read the source named by the
// options and append the answer (pool command text, or plain text for shared
// memory) and, after a failure, the reason. A handler never throws to the
// worker and keeps nothing from one request to the next unless it says so.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "common/CommandText.h"

namespace feedreader {

class ReaderLogger;

class ReaderHandler {
public:
    explicit ReaderHandler(ReaderLogger& log) : m_log(log) {}
    virtual ~ReaderHandler() = default;
    virtual bool read(const ReaderOptions& options, std::string& answer, std::string& error) = 0;

    // What the last read has to tell although it went through (a path that
    // selects nothing), empty when nothing; the worker hands it to the
    // instance with the answer.
    std::string takeNotice() { return std::exchange(m_notice, {}); }

protected:
    // Logs a custom header line left out of a request (a WARNING).
    std::function<void(const std::string&)> headerLeftOutLog();
    // Logs a name of the answer that is no field name, or a table key no
    // statement can carry, skipped (a WARNING told once per read with its
    // count, as it can come once per record); `source` begins the line
    // ("JSON").
    std::function<void(std::string_view)> skippedNameLog(std::string_view source);

    // "the XPath "P" selects nothing in NAME" for the read's notice.
    void noticeNothingSelected(const ReaderOptions& options);

    ReaderLogger& m_log;
    std::string m_notice;
};

}  // namespace feedreader
