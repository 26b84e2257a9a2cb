#pragma once
// kestra-host running a scene file whose pool plug-in listens on loopback,
// for the tests that feed it datagrams.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_support/host_process.h"
#include "test_support/process_memory.h"
#include "test_support/reserved_port.h"

namespace pool_run {

// The first port the pool plug-in's port parameter takes.
inline constexpr int kFirstPort = 7100;

// A UDP socket on loopback bound to a port of the plug-in's range, held for
// the socket's life. The port comes from the reservation every test program
// shares, so no other running test is given it while this one holds it, even
// after the socket is closed for the host to bind.
class HeldPort {
public:
    HeldPort() {
        const int p = test_support::reserveUdpPort(kFirstPort);
        if (p <= 0) return;
        const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(p));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            fd = s;
            port = p;
        } else if (s >= 0) {
            close(s);
        }
    }
    ~HeldPort() { release(); }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    void release() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    int fd = -1, port = -1;
};

// A folder of the test's own with the definitions and the scene.
inline std::string makeFolder() {
    char pattern[] = "/tmp/pool_console_XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    return made ? made : "/tmp";
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// kestra-host running folder/scene.json with the plug-ins of the build.
inline std::vector<std::string> hostArgs(const std::string& folder, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {KESTRA_HOST_PROGRAM, "run", folder + "/scene.json"};
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--plugins", FONTIS_PLUGIN_DIR});
    return args;
}

// Reads until the pool plug-in says whether it listens for UDP; false when it
// says neither within `seconds`.
inline bool saysWhetherItListens(fontis_test::HostProcess& host, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (host.output.find("Fontis: listening for UDP on ") == std::string::npos &&
           host.output.find("Fontis: cannot listen for UDP on ") == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        host.readFor(50);
    }
    return true;
}

using fontis_test::kSentMark;

// Sends kSentMark after the datagrams sent before and waits for its answer:
// by then the console holds what those datagrams made the plug-ins say.
inline bool allTaken(fontis_test::HostProcess& host, int port) { return fontis_test::markAnsweredIn(host, port) >= 0; }

// Writes scene(port) for a port free when chosen and runs it at `fps` frames a
// second until it is loaded. Should another program take the port before the
// host binds it, the host says so and the run is tried once more. Null when
// no run could listen.
inline std::unique_ptr<fontis_test::HostProcess> startListening(const std::string& folder,
                                                                const std::function<std::string(int)>& scene,
                                                                const std::vector<std::string>& env, int& port,
                                                                const std::string& fps = "50") {
    for (int attempt = 0; attempt < 2; ++attempt) {
        HeldPort chosen;
        if (chosen.port < 0) return nullptr;
        port = chosen.port;
        chosen.release();
        writeFile(folder + "/scene.json", scene(port));
        auto host = std::make_unique<fontis_test::HostProcess>(hostArgs(folder, {"--fps", fps}), folder, env);
        if (!host->waitFor("loaded", 60) || !saysWhetherItListens(*host)) {
            ADD_FAILURE() << host->output;
            return nullptr;
        }
        if (host->output.find("cannot listen for UDP") == std::string::npos) return host;
    }
    return nullptr;
}

// startListening in the working folder, with the type Team (`name`, `score`)
// defined in its types.ft, named by FT_OBJECTS_FILE.
inline std::unique_ptr<fontis_test::HostProcess> startListeningWithTeams(const std::function<std::string(int)>& scene,
                                                                         int& port) {
    const std::string folder = std::filesystem::current_path().string();
    writeFile(folder + "/types.ft", "Team = { string name; string score=0; };\n");
    return startListening(folder, scene, {"FT_OBJECTS_FILE=" + folder + "/types.ft"}, port);
}

}  // namespace pool_run
