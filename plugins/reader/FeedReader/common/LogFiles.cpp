/*
 * Writes the log line by line into files it creates exclusively, moving to a new file on line
 * count, byte size or the process file-size limit. write checks the limit, then reopen opens a
 * file when none is open and its retry is due, first writing a note about lost lines. put writes
 * the stamped line, records the file in m_made on its first line and closes it when full. open
 * picks the first free name of the minute after makeRoom deletes the oldest made files. A failure
 * to open or write sets m_retryAt and m_lostReason, and m_lost counts the lines lost until a file
 * opens again.
 */
#include "common/LogFiles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "common/FileSizeSignal.h"
#include "common/LogLevel.h"

namespace feedreader {

namespace {

// The counters a name of one minute may take ("", "-1" ... "-999").
constexpr int kNamesPerMinute = 1000;

std::tm localTime(LogFiles::TimePoint now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string stamp(const std::tm& t) {
    char text[48];
    // Day and month are unpadded, minutes and seconds padded, for example "5/3 9:07:02".
    std::snprintf(text, sizeof text, "%d/%d %d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// The largest file this process may write (its `ulimit -f`).
std::size_t fileSizeLimit() {
    rlimit limit{};
    // A failed query or no limit reads as SIZE_MAX, so the limit check in write never closes a
    // file early.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<std::size_t>(limit.rlim_cur);
}

// The line whole, or false with errno set.
bool writeWhole(int fd, std::string_view line) {
    while (!line.empty()) {
        const ssize_t n = ::write(fd, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes is given EIO, so the caller's strerror(errno) names a reason.
            if (n == 0) errno = EIO;
            return false;
        }
        line.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// An empty folder means the working directory.
LogFiles::LogFiles(std::string folder) : m_folder(folder.empty() ? "." : std::move(folder)) {}

LogFiles::~LogFiles() { close(); }

void LogFiles::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool LogFiles::open(TimePoint now) {
    const std::tm local = localTime(now);
    char stem[64];
    std::snprintf(stem, sizeof stem, "%04d-%02d-%02d-%02d%02d-FeedReader", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    // A new minute starts its counters at 0. Within the same minute the search resumes at
    // m_nextCounter.
    if (m_lastStem != stem) {
        m_lastStem = stem;
        m_nextCounter = 0;
    }
    makeRoom();
    int error = EEXIST;
    for (int n = m_nextCounter; n < kNamesPerMinute; ++n) {
        std::string path = m_folder + "/" + stem + (n == 0 ? std::string() : "-" + std::to_string(n)) + ".log";
        // O_EXCL makes an existing name fail with EEXIST, so an existing file is never reopened.
        // If the loop runs out, error stays EEXIST and the note says every name is taken.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = errno;
            break;
        }
        m_fd = fd;
        m_counter = n;
        m_nextCounter = n + 1;
        m_path = std::move(path);
        m_lines = 0;
        m_bytes = 0;
        m_retryAt.reset();
        return true;
    }
    m_lostReason = "no log file could be opened in " + shownFolder() + " (" +
                   (error == EEXIST ? "every name of the minute " + std::string(stem) + " is taken"
                                    : std::string(std::strerror(error))) +
                   ")";
    m_retryAt = now + kRetryAfter;
    return false;
}

std::string LogFiles::shownFolder() const {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(m_folder, error).lexically_normal();
    if (error) return m_folder;
    // Drops the empty last element of a path ending in a separator. For example, "/home/u/."
    // normalizes to "/home/u/" and is shown as "/home/u".
    if (folder.filename().empty() && folder.has_parent_path()) folder = folder.parent_path();
    return folder.string();
}

void LogFiles::makeRoom() {
    while (m_made.size() >= kFilesKept) {
        ::unlink(m_made.front().c_str());
        m_made.pop_front();
    }
}

void LogFiles::write(int level, std::string_view text, TimePoint now) {
    // A file ends before a line would pass the file-size limit.
    if (m_fd >= 0 && m_lines > 0 && m_bytes + kMostPrefixBytes + text.size() > fileSizeLimit()) close();
    if (!reopen(now) || !put(level, text, now)) ++m_lost;
}

bool LogFiles::reopen(TimePoint now) {
    if (m_fd >= 0) return true;
    // Not before the retry is due, unless the clock went back past the failure.
    const bool waiting = m_retryAt && now < *m_retryAt && now >= *m_retryAt - kRetryAfter;
    if (waiting || !open(now)) return false;
    if (m_lost == 0) return true;
    const std::string note =
        std::to_string(m_lost) + (m_lost == 1 ? " line was" : " lines were") + " not logged: " + m_lostReason + ".\n";
    // If the note fails, m_lost is kept so a later file says it, and write counts the current line
    // as lost too.
    if (!put(kWarning, note, now)) return false;
    m_lost = 0;
    return true;
}

bool LogFiles::put(int level, std::string_view text, TimePoint now) {
    std::string line = stamp(localTime(now)) + " " + levelName(level) + ": \t\t\t";
    line += text;
    // Written per line: a line is whole in the file when the read ends.
    if (!withoutFileSizeSignal([&] { return writeWhole(m_fd, line); })) {
        m_lostReason = "the log file " + m_path + " could not be written (" + std::strerror(errno) + ")";
        close();
        if (m_lines == 0) {
            // No line in it: it was never made, and its name is free again.
            ::unlink(m_path.c_str());
            // The name is freed, so the next open in this minute tries the same counter again.
            m_nextCounter = m_counter;
        }
        m_retryAt = now + kRetryAfter;
        return false;
    }
    if (m_lines == 0) m_made.push_back(m_path);
    m_bytes += line.size();
    // Reaching the line or byte cap closes the file, so the next write opens a new one.
    if (++m_lines >= kLinesPerFile || m_bytes >= kBytesPerFile) close();
    return true;
}

}  // namespace feedreader
