// The worker thread and its queues: answers in push order to their own
// clients, commands and answers of deleted clients dropped, a full queue that
// refuses instead of overwriting, no delivery inside a delivery, the log of a
// failed read, the secrets policy on every text that leaves, and a stop in
// the middle of a stalled download.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHttp.h"
#include "plugin/ReaderWorker.h"

using namespace feedreader;
namespace fs = std::filesystem;

namespace {

// A handler that answers with the command's TABLE, optionally held at a gate.
struct Gate {
    // Guards every field below; GatedHandler::read holds it while counting and recording, and
    // gives it up only while waiting for the gate to open.
    std::mutex m;
    std::condition_variable cv;
    // While false, every read that enters waits inside the handler, so the worker stays busy with
    // that command.
    bool open = true;
    int entered = 0;
    // The TABLE of each command that reached the handler, in order; a command dropped before it
    // runs never shows here.
    std::vector<std::string> ran;
    // No notify is needed here, since only release() wakes readers waiting for the gate to open.
    void hold() {
        std::lock_guard<std::mutex> l(m);
        open = false;
    }
    void release() {
        {
            std::lock_guard<std::mutex> l(m);
            open = true;
        }
        cv.notify_all();
    }
    // True once `n` reads have entered the handler; false if 20 s pass first, which the tests turn
    // into a failed assertion rather than a hang.
    bool waitEntered(int n) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(20), [&] { return entered >= n; });
    }
};

class GatedHandler : public ReaderHandler {
public:
    GatedHandler(ReaderLogger& log, Gate& gate) : ReaderHandler(log), m_gate(gate) {}
    // Counts and records the command, then wakes waitEntered() before blocking; cv.wait releases
    // the mutex, so release() can still take it. Every read succeeds with "answer " plus the
    // TABLE, e.g. "answer A".
    bool read(const ReaderOptions& o, std::string& answer, std::string&) override {
        std::unique_lock<std::mutex> l(m_gate.m);
        ++m_gate.entered;
        m_gate.ran.push_back(o.TABLE);
        m_gate.cv.notify_all();
        m_gate.cv.wait(l, [&] { return m_gate.open; });
        answer = "answer " + o.TABLE;
        return true;
    }

private:
    Gate& m_gate;
};

struct Client : FeedReaderClient {
    // Shared by several clients so one vector shows the order of delivery across all of them.
    std::vector<std::string>* order = nullptr;
    std::vector<std::string> answers;
    std::function<void()> inside;
    void receiveAnswer(bool ok, const std::string& answer, const std::string& error) override {
        // Prefixes with "ok:" or "failed:" and joins answer and error, so one string shows both
        // outcomes, e.g. "failed:" plus the error text.
        answers.push_back((ok ? "ok:" : "failed:") + answer + error);
        if (order) order->push_back(answer);
        // Runs after the answer is recorded, so a nested delivery attempt sees the first answer
        // already stored.
        if (inside) inside();
    }
};

WorkerConfig gated(Gate& gate) {
    WorkerConfig c;
    c.pollMs = 1;
    // Captures the gate by reference, so the Gate must outlive the worker; each test declares it
    // before the worker for that reason.
    c.makeHandler = [&gate](const std::string&, ReaderLogger& log, const TransferLimits&) {
        return std::make_unique<GatedHandler>(log, gate);
    };
    return c;
}

// A worker configuration that logs into `dir`, made empty.
WorkerConfig loggingInto(const fs::path& dir) {
    // Emptied first so the directory holds only this run's log, which the tests count as exactly
    // one file.
    fs::remove_all(dir);
    fs::create_directories(dir);
    WorkerConfig config;
    config.logFolder = dir.string();
    config.pollMs = 1;
    return config;
}

// For "A" this gives "MODE |JSON| TABLE |A| ".
std::string command(const std::string& table) { return "MODE |JSON| TABLE |" + table + "| "; }

// Delivers until `done` holds or a generous bound passes.
template <typename F>
bool deliverUntil(FeedReaderThread& w, F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Answers reach clients only through deliverAnswer on the caller's thread, so waiting
        // alone would never see them.
        w.deliverAnswer();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Polls without delivering, for waits on queue counts that a delivery would change.
template <typename F>
bool waitUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(ReaderWorker, AnswersGoBackInPushOrderToTheirOwnClients) {
    Gate gate;
    FeedReaderThread worker(gated(gate));
    std::vector<std::string> order;
    auto a = std::make_shared<Client>(), b = std::make_shared<Client>(), c = std::make_shared<Client>();
    // All three record into one vector, so the check below sees the order across clients and not
    // only within each one.
    for (auto* x : {a.get(), b.get(), c.get()}) x->order = &order;
    ASSERT_TRUE(worker.pushCommand(a, command("A")));
    ASSERT_TRUE(worker.pushCommand(b, command("B")));
    ASSERT_TRUE(worker.pushCommand(c, command("C")));
    ASSERT_TRUE(deliverUntil(worker, [&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"answer A", "answer B", "answer C"}));
    EXPECT_EQ(a->answers, std::vector<std::string>{"ok:answer A"});
    EXPECT_EQ(b->answers, std::vector<std::string>{"ok:answer B"});
    EXPECT_EQ(c->answers, std::vector<std::string>{"ok:answer C"});
}

TEST(ReaderWorker, ACommandOfADeletedClientNeverRuns) {
    Gate gate;
    // Held before the worker starts, so the first read blocks inside the handler and the later
    // push waits in the queue.
    gate.hold();
    FeedReaderThread worker(gated(gate));
    auto first = std::make_shared<Client>(), gone = std::make_shared<Client>();
    worker.pushCommand(first, command("first"));
    ASSERT_TRUE(gate.waitEntered(1));
    worker.pushCommand(gone, command("gone"));
    // The last owner goes while the command is still queued; the worker must skip it when it would
    // be taken.
    gone.reset();
    gate.release();
    ASSERT_TRUE(deliverUntil(worker, [&] { return first->answers.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return worker.waitingCommands() == 0; }));
    // Gives a command that was wrongly kept time to reach the handler and show up in gate.ran.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gate.ran, std::vector<std::string>{"first"});
    EXPECT_EQ(worker.waitingAnswers(), 0);
}

TEST(ReaderWorker, TheAnswerOfAClientDeletedWhileItsReadRunsIsDropped) {
    Gate gate;
    gate.hold();
    FeedReaderThread worker(gated(gate));
    auto client = std::make_shared<Client>();
    std::weak_ptr<Client> watch = client;
    worker.pushCommand(client, command("running"));
    ASSERT_TRUE(gate.waitEntered(1));
    // The read is already running; its answer is still made and queued, but has no live client.
    client.reset();
    gate.release();
    ASSERT_TRUE(waitUntil([&] { return worker.waitingAnswers() == 1; }));
    // False because the one queued answer belongs to a deleted client; it is removed without a
    // call.
    EXPECT_FALSE(worker.deliverAnswer());
    EXPECT_EQ(worker.waitingAnswers(), 0);
    // The worker did not keep the client alive while it held the answer.
    EXPECT_TRUE(watch.expired());
}

TEST(ReaderWorker, AFullQueueRefusesTheEleventhCommand) {
    Gate gate;
    gate.hold();
    FeedReaderThread worker(gated(gate));
    auto client = std::make_shared<Client>();
    worker.pushCommand(client, command("busy"));
    // Once the first command has been taken, the queue is empty, so its capacity of ten is counted
    // from here.
    ASSERT_TRUE(gate.waitEntered(1));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(worker.pushCommand(client, command(std::to_string(i)))) << i;
    // Refused rather than overwriting: the count stays 10 and "9" is still the last answer below.
    EXPECT_FALSE(worker.pushCommand(client, command("eleventh")));
    EXPECT_EQ(worker.waitingCommands(), 10);
    gate.release();
    // Eleven answers: "busy" plus the ten queued ones, 0 through 9.
    ASSERT_TRUE(deliverUntil(worker, [&] { return client->answers.size() == 11; }));
    EXPECT_EQ(client->answers.front(), "ok:answer busy");
    EXPECT_EQ(client->answers.back(), "ok:answer 9");
}

TEST(ReaderWorker, AnswersWaitUntilSomeoneDelivers) {
    Gate gate;
    FeedReaderThread worker(gated(gate));
    auto client = std::make_shared<Client>();
    worker.pushCommand(client, command("x"));
    // The read has finished, yet nothing reaches the client until someone delivers.
    ASSERT_TRUE(waitUntil([&] { return worker.waitingAnswers() == 1; }));
    EXPECT_TRUE(client->answers.empty());
    EXPECT_TRUE(worker.deliverAnswer());
    EXPECT_EQ(client->answers.size(), 1u);
}

TEST(ReaderWorker, NoDeliveryInsideADelivery) {
    Gate gate;
    FeedReaderThread worker(gated(gate));
    auto client = std::make_shared<Client>();
    int nested = 0;
    // Tries to deliver the second answer from inside the first one's callback; a true return would
    // count as nesting.
    client->inside = [&] { nested += worker.deliverAnswer() ? 1 : 0; };
    worker.pushCommand(client, command("one"));
    worker.pushCommand(client, command("two"));
    ASSERT_TRUE(waitUntil([&] { return worker.waitingAnswers() == 2; }));
    EXPECT_TRUE(worker.deliverAnswer());
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(client->answers.size(), 1u);
    // The second answer was left in the queue by the refused nested call and is delivered now.
    EXPECT_TRUE(worker.deliverAnswer());
    EXPECT_EQ(client->answers.size(), 2u);
}

TEST(ReaderWorker, AFailedReadIsLoggedWithItsCommand) {
    const fs::path dir = fs::current_path() / "worker_log";
    WorkerConfig config = loggingInto(dir);
    FeedReaderThread worker(config);
    auto client = std::make_shared<Client>();
    // A missing file makes the read fail; the PASSWORD item is there to check that the log masks
    // it.
    worker.pushCommand(client, "MODE |JSON| FILENAME |missing.json| PASSWORD |hunter2| TABLE |T| LOG_LEVEL 4 ");
    ASSERT_TRUE(deliverUntil(worker, [&] { return client->answers.size() == 1; }));
    // Only the first line is fixed: the rest of the expected text is cut from the actual answer
    // after its first newline.
    EXPECT_EQ(client->answers[0], "failed:Failed to load JSON file from missing.json.\n" +
                                      client->answers[0].substr(client->answers[0].find('\n') + 1));
    ASSERT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    std::ifstream in(fs::directory_iterator(dir)->path());
    const std::string log(std::istreambuf_iterator<char>(in), {});
    const std::size_t cmd = log.find("INFO: \t\t\tCommand: MODE |JSON| FILENAME |missing.json| PASSWORD |***| ");
    const std::size_t err = log.find("ERROR: \t\t\tError: Failed to load JSON file from missing.json.");
    EXPECT_NE(cmd, std::string::npos) << log;
    EXPECT_NE(err, std::string::npos) << log;
    // The command is logged before the error it led to.
    EXPECT_LT(cmd, err);
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
}

// Whatever a handler or a driver puts into a failure, a notice or the log,
// it leaves the reader through the one secrets policy, line by line, so a
// hidden item takes no other line along.
TEST(ReaderWorker, EveryTextThatLeavesPassesTheSecretsPolicy) {
    struct Leaky : ReaderHandler {
        using ReaderHandler::ReaderHandler;
        bool read(const ReaderOptions&, std::string&, std::string& error) override {
            const std::string said = "driver: password=drv-secret\nat http://u:url-pass@h/x?token=tok-secret\nend";
            // Writes a secret into the log, the notice and the error at once, each spread over
            // three lines.
            m_log.log(kError, said + "\n");
            m_notice = "notice " + said;
            error = said;
            return false;
        }
    };
    const fs::path dir = fs::current_path() / "worker_secrets";
    WorkerConfig config = loggingInto(dir);
    config.makeHandler = [](const std::string&, ReaderLogger& log, const TransferLimits&) {
        return std::make_unique<Leaky>(log);
    };
    FeedReaderThread worker(config);
    struct Noticed : Client {
        std::string notice;
        void receiveNotice(const std::string& n) override { notice = n; }
    };
    auto client = std::make_shared<Noticed>();
    worker.pushCommand(client, "MODE |JSON| TABLE |T| LOG_LEVEL 1 ");
    ASSERT_TRUE(deliverUntil(worker, [&] { return client->answers.size() == 1; }));
    // Each secret is masked on its own line and the line breaks stay, so no line is swallowed by a
    // mask.
    const std::string shown = "driver: password=***\nat http://u:***@h/x?token=***\nend";
    EXPECT_EQ(client->answers[0], "failed:" + shown);
    EXPECT_EQ(client->notice, "notice " + shown);
    ASSERT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    std::ifstream in(fs::directory_iterator(dir)->path());
    const std::string log(std::istreambuf_iterator<char>(in), {});
    // The log indents a message's later lines.
    EXPECT_NE(log.find("driver: password=***\n\t\t\tat http://u:***@h/x?token=***\n\t\t\tend"), std::string::npos)
        << log;
    // No secret survives anywhere in the log file, not only in the line checked above.
    for (const char* secret : {"drv-secret", "url-pass", "tok-secret"}) EXPECT_EQ(log.find(secret), std::string::npos);
}

TEST(ReaderWorker, SqlGoesToTheSqlReaderAndEveryOtherModeIsXml) {
    WorkerConfig config;
    config.pollMs = 1;
    config.logFolder = fs::current_path().string();
    FeedReaderThread worker(config);
    std::string answer, error;
    EXPECT_FALSE(worker.execute("MODE |SQL| TABLE |T| CONNSTR |DSN=NoSuchSource| LOG_LEVEL 0 ", answer, error));
    // rfind(..., 0) == 0 checks that the error starts with this text.
    EXPECT_EQ(error.rfind("Failed to open the connection string DSN=NoSuchSource\nError\n", 0), 0u) << error;
    error.clear();
    // With no MODE, the command goes to the XML reader; the empty filename shows as "from .".
    EXPECT_FALSE(worker.execute("LOG_LEVEL 0 ", answer, error));
    EXPECT_EQ(error.rfind("Failed to load DOM from .\n", 0), 0u) << error;
    error.clear();
    EXPECT_FALSE(worker.execute("MODE |HTML| FILENAME |missing.html| LOG_LEVEL 0 ", answer, error));
    // HTML too goes to the XML side, whose HTML branch reports the unopened URL.
    EXPECT_EQ(error.rfind("HTML: Failed to open URL \"missing.html\"\n", 0), 0u) << error;
}

TEST(ReaderWorker, StoppingCutsAStalledDownloadShort) {
    test_http::LoopbackHttp server([](const std::string&) { return test_http::Reply{200, "[]", {}, 60000}; });
    auto client = std::make_shared<Client>();
    {
        WorkerConfig config;
        config.pollMs = 1;
        config.logFolder = fs::current_path().string();
        // Set far above the server's delay, so only the worker's end can cut the transfer short.
        config.limits.totalTimeoutMs = 120000;
        FeedReaderThread worker(config);
        worker.pushCommand(client, "MODE |JSON| FILENAME |" + server.url("/slow.json") + "| TABLE |T| LOG_LEVEL 0 ");
        ASSERT_TRUE(server.waitForRequests(1));
    }  // the worker ends here, mid-download
    // Nothing was delivered and the worker is gone, so the cut read leaves no answer.
    EXPECT_TRUE(client->answers.empty());
}
