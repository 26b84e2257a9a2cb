#include "common/ReaderLog.h"

#include <algorithm>

#include "common/CacheCounter.h"
#include "fontisbase/SecretPolicy.h"

namespace feedreader {

namespace {

// What marks a line cut where the read's share ends.
constexpr std::string_view kCutMark = " [...]\n";

// A message's lines after its first begin with the tabs that end a line's
// prefix: only a line the log starts begins with a time stamp, so a text
// from a server or a file cannot pass for a line of its own.
std::string withLinesIndented(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\n' && i + 1 < text.size()) out += "\t\t\t";
    }
    return out;
}

}  // namespace

ReaderLogger::ReaderLogger(std::string folder, Clock clock)
    : m_files(std::move(folder)), m_clock(clock ? std::move(clock) : Clock(std::chrono::system_clock::now)) {}

void ReaderLogger::setLevel(int level) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_level = level;
}

int ReaderLogger::level() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_level;
}

void ReaderLogger::beginRead(int level, std::string url) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_level = level;
    m_counterUrl = std::move(url);
    m_inRead = true;
    m_share.begin();
    m_repeated.clear();
}

void ReaderLogger::endRead(std::string_view failure) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closing = true;
    if (m_share.reached()) put(kWarning, m_share.note());
    for (const RepeatedReasons::Line& line : m_repeated.lines())
        if (line.level <= m_level) put(line.level, line.text);
    if (!failure.empty() && kError <= m_level) put(kError, failure);
    m_closing = false;
    m_inRead = false;
    m_repeated.clear();
}

void ReaderLogger::log(int level, std::string_view message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (level > m_level) return;
    put(level, message);
}

void ReaderLogger::logRepeated(int level, std::string_view reason, std::string_view detail) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (level > m_level) return;
    if (m_inRead && m_repeated.count(level, reason, detail)) return;
    put(level, std::string(reason) + ": " + std::string(detail) + "\n");
}

void ReaderLogger::put(int level, std::string_view message) {
    const std::size_t share = m_share.room(m_closing);
    if (share < LogFiles::kMostPrefixBytes + kCutMark.size() + 1) {
        m_share.leftOut();
        return;
    }
    const std::size_t room = share - LogFiles::kMostPrefixBytes;
    // Cut before the secrets are hidden, so that the work stays within the
    // share; a line cut is hidden as a cut text, a secret the cut ends too.
    const fontis::TextEnd end = message.size() > room ? fontis::TextEnd::Cut : fontis::TextEnd::Whole;
    std::string shown =
        withLinesIndented(fontis::hideSecretsByLine(message.substr(0, room), cacheCounterOf(m_counterUrl), end));
    if (message.size() > room || shown.size() > room) {
        shown.resize(std::min(shown.size(), room - kCutMark.size()));
        shown += kCutMark;
        m_share.cut();
    }
    m_share.took(LogFiles::kMostPrefixBytes + shown.size());
    m_files.write(level, shown, m_clock());
}

}  // namespace feedreader
