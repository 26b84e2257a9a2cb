#include "plugin/ReaderWorker.h"

#include <chrono>
#include <mutex>

#include "common/CacheCounter.h"
#include "common/CommandText.h"
#include "fontisbase/SecretPolicy.h"

namespace feedreader {

namespace {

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
    if (m_config.makeHandler || !m_config.helperProgram)
        m_runner = std::make_unique<ReadRunner>(m_log, m_config.limits, m_config.makeHandler, &m_stop);
    else
        m_helper = std::make_unique<ReadHelper>(*m_config.helperProgram, m_config.limits, m_config.logFolder);
    m_thread = std::thread([this] { run(); });
}

FeedReaderThread::~FeedReaderThread() {
    m_stop = true;
    // After the flag: a read that ends this way reports the stop.
    if (m_helper) m_helper->stop();
    if (m_runner) m_runner->stop();
    if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<FeedReaderThread> FeedReaderThread::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    std::shared_ptr<FeedReaderThread> worker = instanceSlot().lock();
    if (!worker) {
        // Not make_shared: the slot's weak pointer would keep the worker's
        // memory after the last instance.
        WorkerConfig config;
        config.helperProgram = helperBesideModule();
        worker = std::shared_ptr<FeedReaderThread>(new FeedReaderThread(std::move(config)));
        instanceSlot() = worker;
    }
    return worker;
}

bool FeedReaderThread::pushCommand(std::weak_ptr<FeedReaderClient> client, std::string text) {
    return m_commands.push(FeedReaderCommand{std::move(client), std::move(text), {}, false, {}});
}

bool FeedReaderThread::refreshCommand(const std::weak_ptr<FeedReaderClient>& client, std::string text) {
    // By owner, not address: an instance made where a deleted one was is
    // another client.
    const auto sameClient = [&](const FeedReaderCommand& c) {
        return !c.client.owner_before(client) && !client.owner_before(c.client);
    };
    return m_commands.changeWaiting(sameClient, [&](FeedReaderCommand& c) { c.text = std::move(text); });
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

bool FeedReaderThread::execute(const std::string& command, std::string& answer, std::string& error,
                               std::string* notice) {
    ReaderOptions options;
    options.parse(command);
    m_log.beginRead(options.LOG_LEVEL, options.FILENAME);
    m_log.log(kInfo, "Command: " + redactCommandText(command) + "\n");
    ReadResult result = m_helper ? m_helper->read(command, m_log) : m_runner->run(options);
    const bool ok = result.ok;
    // A large answer is taken over, not copied.
    for (auto [to, from] : {std::pair{&answer, &result.answer}, std::pair{&error, &result.error}}) {
        if (to->empty())
            *to = std::move(*from);
        else
            *to += *from;
    }
    // What leaves the reader (the failure, the notice, the log) passes the
    // one secrets policy, whatever the handler or the driver put in it; the
    // cache counter the reader appended to the read's URL is its own.
    const fontis::OwnQueryItem counter = cacheCounterOf(options.FILENAME);
    error = fontis::hideSecretsByLine(error, counter);
    std::string told = fontis::hideSecretsByLine(result.notice, counter);
    if (notice) *notice = std::move(told);
    // The log keeps the start of a large answer, no more of it than a read
    // may log, cut before its secrets are hidden, so that the answer's length
    // costs nothing here.
    if (ok && m_log.level() >= kDebug)
        m_log.log(kDebug, "Answer: " + fontis::hiddenFirst(answer, ReadLogShare::kBytes) + "\n");
    // Every failure the instance reports is logged, whichever source failed
    // and whatever the read logged before it, ending in one line end as the
    // console line does.
    std::string_view failure = ok ? std::string_view() : std::string_view(error).substr(0, ReadLogShare::kBytes);
    while (!failure.empty() && failure.back() == '\n') failure.remove_suffix(1);
    m_log.endRead(failure.empty() ? std::string() : "Error: " + std::string(failure) + "\n");
    return ok;
}

void FeedReaderThread::run() {
    // Started from this thread, the helper goes with it (ReadHelper.h); the
    // first read finds it ready.
    if (m_helper) m_helper->start();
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
