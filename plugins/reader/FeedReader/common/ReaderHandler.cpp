#include "common/ReaderHandler.h"

#include "common/ReaderLog.h"

namespace feedreader {

std::function<void(const std::string&)> ReaderHandler::headerLeftOutLog() {
    return [this](const std::string& why) { m_log.log(kWarning, "HTTP: " + why + "\n"); };
}

std::function<void(std::string_view)> ReaderHandler::skippedNameLog(std::string_view source) {
    return [this, reason = std::string(source) + ": a name that is no field name was skipped"](std::string_view name) {
        m_log.logRepeated(kWarning, reason, name.substr(0, 80));
    };
}

void ReaderHandler::noticeNothingSelected(const ReaderOptions& o) {
    m_notice = "the XPath \"" + o.XPATH + "\" selects nothing in " + redactSecrets(o.FILENAME);
}

}  // namespace feedreader
