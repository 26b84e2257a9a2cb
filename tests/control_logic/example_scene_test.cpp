// The thermostat example runs in kestra-host with its feed sent over UDP on
// loopback; every plug-in of the scene must leave its mark in the output.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/thermostat";
constexpr int kPort = 7319;

// kestra-host as a child process whose output the test reads.
class HostProcess {
public:
    explicit HostProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
    }
    ~HostProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    // Reads until the output holds `text` or `seconds` have passed.
    bool waitFor(const std::string& text, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (output.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) return false;
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(m_out, buf, sizeof buf);
            if (n <= 0) return output.find(text) != std::string::npos;
            output.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }
    std::string output;

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

void sendDatagram(const std::string& text) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(s, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(s);
}

}  // namespace

TEST(ThermostatExample, RunsInTheHostDrivenByItsFeed) {
    HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", kExample + "/thermostat.json", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_TRUE(host.waitFor("scene \"Demo/Thermostat\" loaded", 30)) << host.output;

    std::ifstream feed(kExample + "/thermostat.feed");
    std::string line;
    while (std::getline(feed, line)) {
        if (line.empty() || line[0] == '#') continue;
        sendDatagram(line.substr(line.find(' ') + 1));
        // Each datagram gets frames of its own, so each state shows.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(host.waitFor("Panel/Status: geometry TEXT.text: \"cooling\" -> \"idle\"", 30)) << host.output;

    for (const char* expected : {
             "Panel/Status: geometry TEXT.text: \"\" -> \"heating\"",        // FeedActionTable
             "command: \"-1 #",                                              // FeedAction's host command
             "Panel/Log: geometry TEXT.text: \"\" -> \"temperature 19.5\"",  //
             "Panel/Alarm: active: \"1\" -> \"0\"",                          // FeedCondition, else: Hide
             "Panel/Alarm: active: \"0\" -> \"1\"",                          // and Show
             "Panel/Delta: geometry TEXT.text: \"\" -> \"off by -1.5\"",     // FeedMathObject
             "Panel/Level: geometry TEXT.text: \"comfortable\" -> \"hot\"",  // FeedInRange
             "Panel/Scaled: geometry TEXT.text: \"35.1\" -> \"55.8\"",       // FeedMath
             "Panel/Range: geometry TEXT.text: \"\" -> \"18.000000 low\"",   // FeedMinMax
             "Panel/Peak: geometry TEXT.text: \"\" -> \"20.250000 high\"",   //
             "Panel/Picked: geometry TEXT.text: \"\" -> \"20.25\"",          // FeedLookup
         })
        EXPECT_NE(host.output.find(expected), std::string::npos) << expected << "\n" << host.output;
}
