// The request counter that a JSON URL without a query (and an XML one with
// "Avoid Cache") gets as "?q=N" counts on in the host, whatever becomes of
// the reader's helper process: a read after the helper was killed, between
// reads or while the server held a read's answer back, and a read after the
// scene's last reader went with its worker and helper, each start a new
// helper and ask for a URL not asked for before. Run in the
// stand-in host with the real module, against a server on loopback that
// records every request.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HelperProcesses.h"
#include "LoopbackHttp.h"
#include "kestra/stand_in.h"

using kestra::host::Id;
using kestra::host::StandIn;

namespace {

// The "q" of a request head's URL; -1 without one.
long long counterOf(const std::string& head) {
    const std::size_t at = head.find("?q=");
    return at == std::string::npos ? -1 : std::stoll(head.substr(at + 3));
}

class ReaderScene {
public:
    ReaderScene(StandIn& host, const std::vector<std::pair<std::string, std::string>>& params) : m_host(host) {
        m_scene = host.create_scene("Test/Counter");
        m_reader = host.add_function(host.add_container(m_scene, "C"), "FeedReader");
        for (const auto& [name, value] : params) EXPECT_TRUE(host.set_param(m_reader, name, value)) << name;
        host.run_frames(1);
    }
    ~ReaderScene() { m_host.unload_scene(m_scene); }
    ReaderScene(const ReaderScene&) = delete;
    ReaderScene& operator=(const ReaderScene&) = delete;

    // Presses Load.
    bool press() {
        if (!m_host.press_button(m_reader, "load")) return false;
        m_host.run_frames(1);
        return true;
    }
    // Presses Load and runs frames until the answer `expected` is in the
    // scene's shared memory.
    bool load(const std::string& expected) {
        if (!press()) return false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            m_host.run_frames(1);
            const std::optional<std::string> shown = m_host.shared_memory_text(m_host.shared_memory(m_scene), "VAR");
            if (shown && shown->find(expected) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    StandIn& m_host;
    Id m_scene = 0, m_reader = 0;
};

// Kills the reader's helper of this process and waits until it is gone, as
// the reader sees it: its process descriptor tells the end only once every
// thread of it has ended, which may come after its process is listed gone.
void killHelper() {
    const std::vector<pid_t> helpers = reader_scene::helperProcesses(::getpid());
    ASSERT_EQ(helpers.size(), 1u);
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, helpers.front(), 0));
    ASSERT_GE(descriptor, 0) << std::strerror(errno);
    ASSERT_EQ(::kill(helpers.front(), SIGKILL), 0);
    pollfd ended{descriptor, POLLIN, 0};
    EXPECT_EQ(::poll(&ended, 1, 10000), 1);
    ::close(descriptor);
    ASSERT_TRUE(reader_scene::noneRuns(helpers));
}

}  // namespace

// The stand-in host with the reader's module loaded (once for the process).
StandIn& readerHost() {
    StandIn& h = StandIn::get();
    static const bool loaded = [&] {
        std::string error;
        const bool ok = h.load_plugin(std::string(FONTIS_PLUGIN_DIR) + "/FeedReader.so", &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    EXPECT_TRUE(loaded);
    return h;
}

// The three requests from `before` on asked for three numbers in a row.
void expectThreeNumbersInARow(const std::vector<std::string>& requests, std::size_t before) {
    ASSERT_EQ(requests.size(), before + 3);
    const long long first = counterOf(requests[before]);
    ASSERT_GE(first, 0) << requests[before];
    EXPECT_EQ(counterOf(requests[before + 1]), first + 1) << requests[before + 1];
    EXPECT_EQ(counterOf(requests[before + 2]), first + 2) << requests[before + 2];
}

// The JSON reader's and the XML reader's parameters for a URL of `server`.
struct CounterCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> params;
};
std::vector<CounterCase> counterCases(const test_http::LoopbackHttp& server) {
    std::vector<CounterCase> cases = {
        {"JSON", {{"queryMode", "3"}, {"filename", server.url("/feed.json")}, {"xpath", "v"}}},
        {"XML", {{"queryMode", "2"}, {"filename", server.url("/feed.xml")}, {"xpath", "/r/v"}, {"avoidCache", "1"}}},
    };
    for (CounterCase& c : cases) c.params.insert(c.params.end(), {{"mode", "4"}, {"logLevel", "0"}});
    return cases;
}

test_http::Reply counterAnswer(const std::string& head, int number, int delayMs = 0) {
    const std::string answer = "answer-" + std::to_string(number);
    return head.find(".json") != std::string::npos ? test_http::Reply(200, R"({"v": ")" + answer + R"("})", {}, delayMs)
                                                   : test_http::Reply(200, "<r><v>" + answer + "</v></r>", {}, delayMs);
}

TEST(FeedReaderRequestCounter, CountsOnAcrossNewHelpers) {
    int answered = 0;
    test_http::LoopbackHttp server([&](const std::string& head) { return counterAnswer(head, ++answered); });
    StandIn& h = readerHost();
    for (const CounterCase& c : counterCases(server)) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server.requests().size();
        {
            ReaderScene scene(h, c.params);
            ASSERT_TRUE(scene.load("answer-" + std::to_string(answered + 1)));
            killHelper();
            ASSERT_TRUE(scene.load("answer-" + std::to_string(answered + 1)));
        }
        // The scene's last reader went, and its worker and helper with it.
        ASSERT_TRUE(reader_scene::noneRuns(reader_scene::helperProcesses(::getpid())));
        ReaderScene again(h, c.params);
        ASSERT_TRUE(again.load("answer-" + std::to_string(answered + 1)));
        expectThreeNumbersInARow(server.requests(), before);
    }
}

// A helper killed while the server holds its read's answer back: the read's
// number was taken, and the next read asks for the next one.
TEST(FeedReaderRequestCounter, ARequestCutOffInItsReadIsNotAskedForAgain) {
    std::atomic<int> answered{0};
    std::atomic<bool> holdNext{false};
    test_http::LoopbackHttp server(
        [&](const std::string& head) { return counterAnswer(head, ++answered, holdNext.exchange(false) ? 3000 : 0); });
    StandIn& h = readerHost();
    for (const CounterCase& c : counterCases(server)) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server.requests().size();
        const int first = answered + 1;
        ReaderScene scene(h, c.params);
        ASSERT_TRUE(scene.load("answer-" + std::to_string(first)));
        holdNext = true;
        ASSERT_TRUE(scene.press());
        ASSERT_TRUE(server.waitForRequests(before + 2, 60));
        killHelper();
        // The held answer goes to nobody: the next one is the answer after it.
        ASSERT_TRUE(scene.load("answer-" + std::to_string(first + 2)));
        expectThreeNumbersInARow(server.requests(), before);
    }
}
