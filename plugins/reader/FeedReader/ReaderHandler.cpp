/*
 * Holds the helpers shared by source handlers: a logger for left-out header lines, the notice for
 * an XPath selecting nothing, and shownLine.
 */
#include "ReaderHandler.h"

#include "ReaderLog.h"
#include "fontis/ShownText.h"

namespace feedreader {

std::function<void(const std::string&)> ReaderHandler::headerLeftOutLog() {
    // The lambda holds `this`, so it must not outlive the handler.
    return [this](const std::string& why) { m_log.log(kWarning, "HTTP: " + why + "\n"); };
}

void ReaderHandler::noticeNothingSelected(const ReaderOptions& o) {
    m_notice = "the XPath \"" + o.XPATH + "\" selects nothing in " + redactSecrets(o.FILENAME);
}

std::string shownLine(std::string_view line) {
    std::string out;
    for (std::size_t from = 0;;) {
        const std::size_t quote = line.find('"', from);
        // When no quote remains, npos minus `from` reaches past the end, so substr takes the rest.
        out += fontis::shownText(line.substr(from, quote - from), line.size());
        if (quote == std::string_view::npos) return out;
        out += '"';
        from = quote + 1;
    }
}

}  // namespace feedreader
