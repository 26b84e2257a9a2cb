#include "common/ReaderLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/CacheCounter.h"
#include "fontisbase/SecretPolicy.h"

namespace feedreader {

const char* levelName(int level) {
    static constexpr const char* names[] = {"FATAL", "ERROR", "WARNING", "INFO", "DEBUG"};
    return level >= 0 && level <= 4 ? names[level] : "";
}

namespace {

std::tm localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

ReaderLogger::ReaderLogger(std::string folder, Clock clock)
    : m_folder(folder.empty() ? "." : std::move(folder)), m_clock(clock ? std::move(clock) : Clock(localNow)) {}

ReaderLogger::~ReaderLogger() { close(); }

void ReaderLogger::close() {
    if (m_file) {
        std::fflush(m_file);
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void ReaderLogger::openNewFile(const std::tm& now) {
    close();
    m_opened = true;
    m_count = 0;
    char stem[64];
    std::snprintf(stem, sizeof stem, "%04d-%02d-%02d-%02d%02d-FeedReader", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min);
    for (int n = 0; n < 1000; ++n) {
        std::string path = m_folder + "/" + stem + (n == 0 ? std::string() : "-" + std::to_string(n)) + ".log";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return;  // no log, reading goes on
        }
        m_file = ::fdopen(fd, "a");
        if (!m_file) {
            ::close(fd);
            return;
        }
        m_path = std::move(path);
        return;
    }
}

void ReaderLogger::log(int level, std::string_view message) {
    const std::tm now = m_clock();
    if (level > m_level) return;
    if (!m_opened) openNewFile(now);
    if (!m_file) {
        ++m_count;
        return;
    }
    std::fprintf(m_file, "%d/%d %d:%d %s: \t\t\t", now.tm_mday, now.tm_mon + 1, now.tm_hour, now.tm_min,
                 levelName(level));
    // Every line written passes the one secrets policy, whatever its source.
    const std::string shown = fontis::hideSecretsByLine(message, cacheCounterOf(m_counterUrl));
    std::fwrite(shown.data(), 1, shown.size(), m_file);
    std::fflush(m_file);
    if (m_count++ >= kMessagesPerFile - 1) {
        close();
        m_opened = false;  // the next message opens a file named from its own time
    }
}

}  // namespace feedreader
