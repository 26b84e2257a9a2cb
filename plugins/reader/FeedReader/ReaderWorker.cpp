#include "ReaderWorker.h"

#include <chrono>
#include <mutex>

#include "CommandText.h"
#include "HtmlReader.h"
#include "JsonReader.h"
#include "SqlReader.h"
#include "XmlReader.h"
#include "fontisbase/SecretPolicy.h"

namespace feedreader {

namespace {

std::unique_ptr<ReaderHandler> defaultHandler(const std::string& mode, ReaderLogger& log,
                                              const TransferLimits& limits) {
    if (mode == "JSON") return std::make_unique<JSONHandler>(log, limits);
    if (mode == "XML") return std::make_unique<XMLHandler>(log, limits);
    if (mode == "HTML") return std::make_unique<HTMLHandler>(log, limits);
    return std::make_unique<SQLHandler>(log, limits);  // "SQL", the only kind left
}

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}
// The instances own the worker; this only finds it while one lives.
std::weak_ptr<FeedReaderThread>& instanceSlot() {
    static std::weak_ptr<FeedReaderThread> worker;
    return worker;
}

}  // namespace

FeedReaderThread::FeedReaderThread(WorkerConfig config)
    : m_config(std::move(config)), m_log(m_config.logFolder, m_config.clock) {
    m_config.limits.cancel = &m_stop;
    m_config.limits.statements = &m_statements;
    auto make = m_config.makeHandler ? m_config.makeHandler : defaultHandler;
    m_json = make("JSON", m_log, m_config.limits);
    m_sql = make("SQL", m_log, m_config.limits);
    m_xml = make("XML", m_log, m_config.limits);
    m_html = make("HTML", m_log, m_config.limits);
    m_thread = std::thread([this] { run(); });
}

FeedReaderThread::~FeedReaderThread() {
    m_stop = true;
    m_statements.cancel();  // after the flag: a read that ends this way reports the stop
    if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<FeedReaderThread> FeedReaderThread::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    std::shared_ptr<FeedReaderThread> worker = instanceSlot().lock();
    if (!worker) {
        // Not make_shared: the slot's weak pointer would keep the worker's
        // memory after the last instance.
        worker = std::shared_ptr<FeedReaderThread>(new FeedReaderThread());
        instanceSlot() = worker;
    }
    return worker;
}

bool FeedReaderThread::pushCommand(std::weak_ptr<FeedReaderClient> client, std::string text) {
    return m_commands.push(FeedReaderCommand{std::move(client), std::move(text), {}, false, {}});
}

bool FeedReaderThread::deliverAnswer() {
    if (m_delivering) return false;
    std::optional<FeedReaderCommand> answer = m_answers.tryPop();
    if (!answer) return false;
    std::shared_ptr<FeedReaderClient> client = answer->client.lock();
    if (!client) return false;  // the instance was deleted
    m_delivering = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_delivering};
    client->receiveNotice(answer->notice);
    client->receiveAnswer(answer->ok, answer->text, answer->error);
    return true;
}

ReaderHandler& FeedReaderThread::handlerFor(const std::string& mode) {
    if (mode == "SQL") return *m_sql;
    if (mode == "HTML") return *m_html;
    if (mode == "JSON") return *m_json;
    return *m_xml;
}

bool FeedReaderThread::execute(const std::string& command, std::string& answer, std::string& error,
                               std::string* notice) {
    m_watchdog.arm(std::chrono::milliseconds(m_config.limits.totalTimeoutMs));
    struct Disarm {
        ReadWatchdog& watchdog;
        ~Disarm() { watchdog.disarm(); }
    } disarm{m_watchdog};
    ReaderOptions options;
    options.parse(command);
    m_log.setLevel(options.LOG_LEVEL);
    m_log.log(kInfo, "Command: " + redactCommandText(command) + "\n");
    ReaderHandler& handler = handlerFor(options.MODE);
    bool ok = false;
    try {
        ok = handler.read(options, answer, error);
    } catch (const std::exception& e) {
        error += std::string("Reader failure: ") + e.what() + "\n";
        ok = false;
    }
    // What leaves the reader (the failure, the notice, the log) passes the
    // one secrets policy, whatever the handler or the driver put in it.
    error = fontis::hideSecretsByLine(error);
    std::string told = fontis::hideSecretsByLine(handler.takeNotice());
    if (notice) *notice = std::move(told);
    // A large answer is copied into the message only when the log keeps it.
    if (m_log.level() >= kDebug) {
        if (ok)
            m_log.log(kDebug, "Answer: " + answer + "\n");
        else
            m_log.log(kDebug, "Error: " + error + "\n");
    }
    return ok;
}

void FeedReaderThread::run() {
    while (!m_stop) {
        if (std::optional<FeedReaderCommand> command = m_commands.tryPop()) {
            if (!command->client.expired()) {
                FeedReaderCommand answer;
                answer.client = command->client;
                answer.ok = execute(command->text, answer.text, answer.error, &answer.notice);
                // Wait for room in the answer queue, but never past a stop.
                while (!m_stop && !m_answers.push(answer)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_config.pollMs));
    }
}

}  // namespace feedreader
