#pragma once
// One read as it runs in a process: the handler its MODE names reads the
// source within the read's deadline (ReadWatchdog.h) and gives the answer,
// or the failure, and its notice. The reader's helper process runs every
// read of a product run this way (ReadHelper.h); the worker runs them so in
// its own process only for tests (handlers of their own, or the reader's
// code linked in directly).

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "common/ReaderHandler.h"
#include "common/StatementCanceller.h"
#include "run/ReadChannel.h"
#include "transport/Transport.h"
#include "watchdog/ReadWatchdog.h"

namespace feedreader {

class ReaderLogger;

// Makes the handler of a MODE word.
using HandlerMaker =
    std::function<std::unique_ptr<ReaderHandler>(const std::string& mode, ReaderLogger&, const TransferLimits&)>;

// The handlers of SQL, XML, JSON and HTML.
std::unique_ptr<ReaderHandler> defaultHandler(const std::string& mode, ReaderLogger& log, const TransferLimits& limits);

class ReadRunner {
public:
    // `stop`, when given, ends the read in progress and every later one once
    // it is set (and stop() is called).
    ReadRunner(ReaderLogger& log, const TransferLimits& limits, const HandlerMaker& make,
               const std::atomic<bool>* stop = nullptr);
    ReadRunner(const ReadRunner&) = delete;
    ReadRunner& operator=(const ReadRunner&) = delete;

    // Reads what the options ask for. The texts are the handler's own: the
    // caller hides their secrets.
    ReadResult run(const ReaderOptions& options);

    // After the stop flag is set: ends the read in progress inside its
    // driver call too.
    void stop() { m_statements.cancel(); }

private:
    ReaderHandler& handlerFor(const std::string& mode);

    StatementCanceller m_statements;
    ReadWatchdog m_watchdog{m_statements};
    TransferLimits m_limits;
    std::unique_ptr<ReaderHandler> m_json, m_sql, m_xml, m_html;
};

}  // namespace feedreader
