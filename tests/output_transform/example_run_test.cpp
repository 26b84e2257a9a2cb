// The scene-outputs example run through kestra-host: the example's feed is
// replayed over UDP on loopback until every output has shown its change.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/scene_outputs/";
constexpr int kPort = 7125;  // the example's UDPPort

// The datagrams of the feed file, in order.
std::vector<std::string> feedTexts() {
    std::ifstream in(kExample + "outputs.feed");
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto blank = line.find(' ');
        if (blank != std::string::npos) out.push_back(line.substr(blank + 1));
    }
    return out;
}

class HostProcess {
public:
    explicit HostProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
    }
    ~HostProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (out_ >= 0) close(out_);
    }
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Appends whatever the program printed since the last call.
    void read(std::string& into) {
        char buf[4096];
        for (ssize_t n; (n = ::read(out_, buf, sizeof buf)) > 0;) into.append(buf, static_cast<std::size_t>(n));
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(SceneOutputsExample, EveryOutputShowsItsChange) {
    const std::vector<std::string> feed = feedTexts();
    ASSERT_EQ(feed.size(), 3u);
    HostProcess host({KESTRA_HOST_BIN, "run", kExample + "scene_outputs.json", "--plugins", FONTIS_PLUGIN_DIR, "--fps",
                      "50", "--frames", "3000"});
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    // Each change as a line beginning and ending: which value a line changes
    // from depends on the first datagram that arrived.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Dashboard/Logo: alpha: ", R"(-> "50")"},
        {"Dashboard/Needle: rotation: ", R"(-> "0 0 -135")"},
        {"Dashboard/Needle: rotation: ", R"(-> "0 0 -270")"},
        {"Dashboard/Bar: scaling: ", R"(-> "1 0.25 1")"},
        {"Dashboard/Pivot: center: ", R"(-> "1 2 0")"},
        {R"(command: "0 #)", R"(*TRANSFORMATION*SCREEN_POSITION SET 480.000000 960.000000" -> ok)"},
        {R"(command: "0 #)", R"(*TRANSFORMATION*SCREEN_SIZE SET 192.000000 96.000000" -> ok)"},
        {"Dashboard/Pin: position: ", R"(-> "850 4710 0")"},
        {R"(Dashboard/Satellite: position: "0 0 0" -> ")", R"(")"},  // on the sphere of radius 50
        {"Dashboard/Globe: world position: ", "8.5 47.1 0 (no altitude)"},
        {"scene: camera 2: ", R"(-> "position 0 5 20, pan 0, tilt -10, twist 0")"},
        {"scene: current camera: ", R"("1" -> "2")"},
    };
    auto seen = [](const std::string& out, const std::pair<std::string, std::string>& e) {
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(e.first);
            if (at != std::string::npos && line.size() >= e.second.size() &&
                line.compare(line.size() - e.second.size(), e.second.size(), e.second) == 0)
                return true;
        }
        return false;
    };
    auto allSeen = [&](const std::string& out) {
        for (const auto& e : expected)
            if (!seen(out, e)) return false;
        return true;
    };
    // Datagrams sent before the listener is up are lost: the feed goes round
    // until everything was seen (its values set, they do not add up), one
    // datagram per pause so each frame shows one step.
    std::string out;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    for (std::size_t i = 0; !allSeen(out) && host.running() && std::chrono::steady_clock::now() < giveUp; ++i) {
        const std::string& text = feed[i % feed.size()];
        sendto(sock, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host.read(out);
    }
    close(sock);
    for (const auto& e : expected)
        EXPECT_TRUE(seen(out, e)) << e.first << "..." << e.second << "\n--- output:\n" << out;
}

}  // namespace
