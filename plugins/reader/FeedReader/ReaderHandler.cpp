#include "ReaderHandler.h"

#include "ReaderLog.h"

namespace feedreader {

std::function<void(const std::string&)> ReaderHandler::headerLeftOutLog() {
    return [this](const std::string& why) { m_log.log(kWarning, "HTTP: " + why + "\n"); };
}

}  // namespace feedreader
