/*
 * Builds the logging callbacks a handler passes to its parsers and clients, each writing through
 * the handler's logger, and sets the read's notice.
 */
#include "common/ReaderHandler.h"

#include "common/ReaderLog.h"
#include "fontisbase/SecretPolicy.h"

namespace feedreader {

std::function<void(const std::string&)> ReaderHandler::headerLeftOutLog() {
    return [this](const std::string& why) { m_log.log(kWarning, "HTTP: " + why + "\n"); };
}

std::function<void(std::string_view)> ReaderHandler::skippedNameLog(std::string_view source) {
    // The reason text is built once and held by the callback, and `this` is held too, so the
    // callback must not outlive the handler. Each call passes only the name, so every skipped name
    // is counted under that one reason.
    return [this, reason = std::string(source) + ": a name that is no field name was skipped"](std::string_view name) {
        // Cut before its secrets are hidden, a secret the cut ends too.
        m_log.logRepeated(kWarning, reason, fontis::hiddenFirst(name, 80));
    };
}

void ReaderHandler::noticeNothingSelected(const ReaderOptions& o) {
    m_notice = "the XPath \"" + o.XPATH + "\" selects nothing in " + redactSecrets(o.FILENAME);
}

}  // namespace feedreader
