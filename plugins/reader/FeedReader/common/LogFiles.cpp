#include "common/LogFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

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
    std::snprintf(text, sizeof text, "%d/%d %d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

}  // namespace

LogFiles::LogFiles(std::string folder) : m_folder(folder.empty() ? "." : std::move(folder)) {}

LogFiles::~LogFiles() { close(); }

void LogFiles::close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

bool LogFiles::open(TimePoint now) {
    const std::tm local = localTime(now);
    char stem[64];
    std::snprintf(stem, sizeof stem, "%04d-%02d-%02d-%02d%02d-FeedReader", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    if (m_lastStem != stem) {
        m_lastStem = stem;
        m_nextCounter = 0;
    }
    makeRoom();
    int error = EEXIST;
    for (int n = m_nextCounter; n < kNamesPerMinute; ++n) {
        std::string path = m_folder + "/" + stem + (n == 0 ? std::string() : "-" + std::to_string(n)) + ".log";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = errno;
            break;
        }
        m_file = ::fdopen(fd, "a");
        if (!m_file) {
            error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            break;
        }
        m_nextCounter = n + 1;
        m_path = std::move(path);
        m_lines = 0;
        m_bytes = 0;
        m_retryAt.reset();
        m_made.push_back(m_path);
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
    if (!m_file) {
        // Not before the retry is due, unless the clock went back past the failure.
        const bool waiting = m_retryAt && now < *m_retryAt && now >= *m_retryAt - kRetryAfter;
        if (waiting || !open(now)) {
            ++m_lost;
            return;
        }
        if (m_lost > 0) {
            const std::string note = std::to_string(m_lost) + (m_lost == 1 ? " line was" : " lines were") +
                                     " not logged: " + m_lostReason + ".\n";
            m_lost = 0;
            write(kWarning, note, now);
            if (!m_file) {
                ++m_lost;
                return;
            }
        }
    }
    const std::string prefix = stamp(localTime(now)) + " " + levelName(level) + ": \t\t\t";
    std::fwrite(prefix.data(), 1, prefix.size(), m_file);
    std::fwrite(text.data(), 1, text.size(), m_file);
    // Flushed per line: a line is whole in the file when the read ends.
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) {
        m_lostReason = "the log file " + m_path + " could not be written (" + std::strerror(errno) + ")";
        close();
        m_retryAt = now + kRetryAfter;
        ++m_lost;
        return;
    }
    m_bytes += prefix.size() + text.size();
    if (++m_lines >= kLinesPerFile || m_bytes >= kBytesPerFile) close();
}

}  // namespace feedreader
