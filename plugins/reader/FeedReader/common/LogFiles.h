#pragma once
// The files the reader's log is written into. Each is named by the local time
// of its opening ("YYYY-MM-DD-HHMM-FeedReader.log" in the log folder), created
// for its owner only (the log may hold what the readers were asked for) and
// closed once it holds kLinesPerFile lines or kBytesPerFile bytes; the next
// line opens a new one. The newest kFilesKept files this log made are kept:
// the oldest is removed before one more is made, so there are never more than
// kFilesKept of them and the log never takes more than about
// kFilesKept * kBytesPerFile of the disk, however much is logged. A file
// counts as made once a line is in it: one that took none (a full disk) is
// removed again, and no kept file goes for it.
//
// A new file never empties an older one: when the name is taken (another
// process, or a file made within the same minute) a counter is added,
// "...-FeedReader-1.log", counting on from the last one used in that minute.
// A file that cannot be opened (a folder that cannot be written, every name
// of the minute taken) or written (a full disk) is tried again kRetryAfter
// later, not at every line; the lines meanwhile are lost, and the next file
// begins by saying how many and why (the count is kept until that is said).
//
// The process's file-size limit (`ulimit -f`) never ends the host: a file is
// closed before a line would pass it and the next one opened, and a line that
// passes it alone is a write that failed (FileSizeSignal.h).

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace feedreader {

class LogFiles {
public:
    static constexpr int kLinesPerFile = 5001;
    static constexpr std::size_t kBytesPerFile = std::size_t{8} << 20;
    static constexpr std::size_t kFilesKept = 8;
    static constexpr std::chrono::seconds kRetryAfter{5};
    using TimePoint = std::chrono::system_clock::time_point;

    explicit LogFiles(std::string folder);
    ~LogFiles();
    LogFiles(const LogFiles&) = delete;
    LogFiles& operator=(const LogFiles&) = delete;

    // Writes one line, which brings its own line end, at the local time of
    // `now`: "d/m h:mm:ss LEVEL: " and three tabs, then `text`.
    void write(int level, std::string_view text, TimePoint now);

    // The most `write` puts before a text ("31/12 23:59:59 WARNING: " and the tabs).
    static constexpr std::size_t kMostPrefixBytes = 32;

    // The file last opened ("" before the first).
    const std::string& currentPath() const { return m_path; }

private:
    // A file opened where none is, once its retry is due, and the lines lost
    // until then said in it; false when none is open.
    bool reopen(TimePoint now);
    bool open(TimePoint now);
    // One line into the open file; false when it could not be written: the
    // file is closed then, and removed when no line is in it.
    bool put(int level, std::string_view text, TimePoint now);
    void close();
    // Removes the oldest files this log made until one more fits.
    void makeRoom();
    // The log folder as a note names it: absolute, "." resolved.
    std::string shownFolder() const;

    std::string m_folder;
    int m_fd = -1;
    std::string m_path;
    int m_counter = 0;  // the counter in its name
    int m_lines = 0;
    std::size_t m_bytes = 0;
    std::deque<std::string> m_made;  // the files this log made and wrote a line into, oldest first
    std::string m_lastStem;          // the name of the last file opened, without its counter
    int m_nextCounter = 0;           // the counter its next file of the same minute tries first
    std::optional<TimePoint> m_retryAt;
    std::size_t m_lost = 0;    // lines lost since a file could not be opened or written
    std::string m_lostReason;  // why, as the note says it
};

}  // namespace feedreader
