/*
 * Runs one read with one handler per mode, all made at construction with a shared copy of the
 * limits that carries the stop flag and the statement counter. run() arms the watchdog for the
 * total timeout, picks the handler by MODE, turns a std::exception into a failed result, and
 * always takes the handler's notice.
 */
#include "run/ReadRunner.h"

#include <chrono>
#include <exception>

#include "json/JsonReader.h"
#include "markup/HtmlReader.h"
#include "markup/XmlReader.h"
#include "sql/SqlReader.h"

namespace feedreader {

std::unique_ptr<ReaderHandler> defaultHandler(const std::string& mode, ReaderLogger& log,
                                              const TransferLimits& limits) {
    if (mode == "JSON") return std::make_unique<JSONHandler>(log, limits);
    if (mode == "XML") return std::make_unique<XMLHandler>(log, limits);
    if (mode == "HTML") return std::make_unique<HTMLHandler>(log, limits);
    // Any mode other than JSON, XML or HTML gets an SQL handler.
    return std::make_unique<SQLHandler>(log, limits);  // "SQL", the only kind left
}

ReadRunner::ReadRunner(ReaderLogger& log, const TransferLimits& limits, const HandlerMaker& make,
                       const std::atomic<bool>* stop)
    : m_limits(limits) {
    // These are set before the handlers are made, since each handler is handed m_limits.
    m_limits.cancel = stop;
    m_limits.statements = &m_statements;
    // Binding the temporary to a const reference keeps it alive for the whole constructor.
    const HandlerMaker& maker = make ? make : HandlerMaker(defaultHandler);
    m_json = maker("JSON", log, m_limits);
    m_sql = maker("SQL", log, m_limits);
    m_xml = maker("XML", log, m_limits);
    m_html = maker("HTML", log, m_limits);
}

ReaderHandler& ReadRunner::handlerFor(const std::string& mode) {
    if (mode == "SQL") return *m_sql;
    if (mode == "HTML") return *m_html;
    if (mode == "JSON") return *m_json;
    // Here an unknown mode gets the XML handler, unlike defaultHandler.
    return *m_xml;
}

ReadResult ReadRunner::run(const ReaderOptions& options) {
    m_watchdog.arm(std::chrono::milliseconds(m_limits.totalTimeoutMs));
    // The destructor disarms the watchdog on every way out, including an exception that is not a
    // std::exception and passes through.
    struct Disarm {
        ReadWatchdog& watchdog;
        ~Disarm() { watchdog.disarm(); }
    } disarm{m_watchdog};
    ReaderHandler& handler = handlerFor(options.MODE);
    ReadResult result;
    try {
        result.ok = handler.read(options, result.answer, result.error);
    } catch (const std::exception& e) {
        result.error += std::string("Reader failure: ") + e.what() + "\n";
        result.ok = false;
    }
    // The notice is taken even when the read failed.
    result.notice = handler.takeNotice();
    return result;
}

}  // namespace feedreader
