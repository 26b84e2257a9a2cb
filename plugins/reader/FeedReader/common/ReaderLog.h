#pragma once
// The reader's own log. The worker writes each request's lines into it (its
// own, and those the read sends from the reader's helper process as they
// come, ReadHelper.h), so every line lands in the one log, in order, in the
// files LogFiles.h keeps. A line is written when its level passes the level
// of the read (logLevel).
//
// Whatever a read meets, what it writes is bounded: a line that can come
// once per record (logRepeated) is told once per read with its count
// (RepeatedReasons.h), and a read's lines take at most its share of the log
// (ReadLogShare.h), its failure and the note of what was left out kept
// room for. The helper process counts the repeated lines itself, so its
// channel carries one line per reason; the share is kept where the file is
// written, whatever the helper sends.
//
// Every line written passes the one secrets policy (fontisbase/SecretPolicy.h).

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "common/LogFiles.h"
#include "common/LogLevel.h"
#include "common/ReadLogShare.h"
#include "common/RepeatedReasons.h"

namespace feedreader {

class ReaderLogger {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Logs into `folder` ("." is the working folder); the clock gives the
    // time of each line (the system's by default).
    explicit ReaderLogger(std::string folder = ".", Clock clock = {});
    virtual ~ReaderLogger() = default;
    ReaderLogger(const ReaderLogger&) = delete;
    ReaderLogger& operator=(const ReaderLogger&) = delete;

    void setLevel(int level);
    int level() const;

    // A read of `url` (its FILENAME) begins at `level`: a share of the log
    // of its own, no reason counted yet; the cache counter the reader appends
    // to the URL is its own and shown in its lines (CacheCounter.h).
    void beginRead(int level, std::string url = {});
    // The read has ended: how many of its lines were left out, each repeated
    // reason with its count, then `failure` (an ERROR line, when not empty).
    void endRead(std::string_view failure = {});

    // One line; the message brings its own line end.
    void log(int level, std::string_view message);
    // A line that can come once per record, "REASON: DETAIL": within a read
    // it is counted and told at the read's end.
    void logRepeated(int level, std::string_view reason, std::string_view detail);

    // The file last written ("" before the first).
    const std::string& currentPath() const { return m_files.currentPath(); }

protected:
    // Where a line that passed the level goes: into the file, within the
    // read's share. The reader's helper process sends it to the worker
    // instead. Called under the logger's lock.
    virtual void put(int level, std::string_view message);

private:
    mutable std::mutex m_mutex;  // the helper's reads may log from more than one thread
    LogFiles m_files;
    Clock m_clock;
    int m_level = kDebug;
    std::string m_counterUrl;  // the URL of the read being logged
    bool m_inRead = false;
    bool m_closing = false;  // the read's closing lines are being put
    ReadLogShare m_share;
    RepeatedReasons m_repeated;
};

}  // namespace feedreader
