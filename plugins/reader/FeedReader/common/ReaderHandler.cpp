#include "common/ReaderHandler.h"

#include "common/ReaderLog.h"

namespace feedreader {

std::function<void(const std::string&)> ReaderHandler::headerLeftOutLog() {
    return [this](const std::string& why) { m_log.log(kWarning, "HTTP: " + why + "\n"); };
}

void ReaderHandler::noticeNothingSelected(const ReaderOptions& o) {
    m_notice = "the XPath \"" + o.XPATH + "\" selects nothing in " + redactSecrets(o.FILENAME);
}

}  // namespace feedreader
