#pragma once
// The reader's own log file: opened on the first message that passes the level
// filter, named by the local time of opening ("YYYY-MM-DD-HHMM-FeedReader.log"
// in the log folder), each line prefixed "d/m h:m LEVEL: " and three tabs,
// flushed per message, a new file after 5001 messages. Used by the worker
// thread only; the reads that run in the reader's helper process log through
// it too (ReadHelper.h), so every line lands in the one file, in order.
//
// The log may hold what the readers were asked for, so the file is created for
// its owner only. A new file never empties an older one: when the name is
// taken (a rotation within the same minute, or another process) a counter is
// added: "...-FeedReader-1.log".

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace feedreader {

enum LogLevel : int { kFatal = 0, kError = 1, kWarning = 2, kInfo = 3, kDebug = 4 };

const char* levelName(int level);

class ReaderLogger {
public:
    static constexpr int kMessagesPerFile = 5001;
    using Clock = std::function<std::tm()>;

    // Logs into `folder` ("." is the working folder); the clock gives the local
    // time (the system's by default).
    explicit ReaderLogger(std::string folder = ".", Clock clock = {});
    virtual ~ReaderLogger();
    ReaderLogger(const ReaderLogger&) = delete;
    ReaderLogger& operator=(const ReaderLogger&) = delete;

    void setLevel(int level) { m_level = level; }
    int level() const { return m_level; }
    // The URL of the read being logged: the cache counter the reader appends
    // to it is its own and shown (CacheCounter.h).
    void setCacheCounterUrl(std::string url) { m_counterUrl = std::move(url); }
    // The reader's helper process sends its lines to the worker instead
    // (ReadHelper.h), which writes them here.
    virtual void log(int level, std::string_view message);

    // The file being written ("" before the first message).
    const std::string& currentPath() const { return m_path; }

private:
    void openNewFile(const std::tm& now);
    void close();

    std::string m_folder;
    Clock m_clock;
    std::FILE* m_file = nullptr;
    bool m_opened = false;  // a file was tried (failed opens lose the log silently)
    std::string m_path;
    int m_level = kDebug;
    std::string m_counterUrl;
    int m_count = 0;
};

}  // namespace feedreader
