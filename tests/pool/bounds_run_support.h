#pragma once
// Filling a running scene's pools over UDP up to their bound, and what the
// host then takes beside the README's figure: for the tests of the bound.
#include <functional>
#include <memory>
#include <string>

#include "host_run_support.h"

namespace pool_bounds {

// The pool plug-in listening on loopback, with the datagrams and the
// statements that changed nothing shown or not, and the containers given.
inline std::string sceneListening(int port, bool debug, const std::string& containers = "") {
    return R"({
  "scene": "Test/Bounds",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "DebugUDP": )" +
           std::string(debug ? "true" : "false") + R"(, "UDPHost": "127.0.0.1", "UDPPort": )" + std::to_string(port) +
           R"(}}
  ])" + (containers.empty() ? "" : ",\n  \"containers\": [" + containers + "]") +
           "\n}";
}

// The pool plug-in listening on loopback without showing the datagrams, and a
// text showing the field "mark", by which a sender sees that what it sent
// before has been taken.
inline std::string markedScene(int port) {
    return sceneListening(port, false, R"(
    {"name": "Mark", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "mark"}}]})");
}

// kestra-host running the marked scene at 200 frames a second in a folder of
// its own, freed blocks reused at once so that what the pools keep shows; null
// when no port could be bound.
inline std::unique_ptr<fontis_test::HostProcess> startMarked(int& port) {
    return pool_run::startListening(pool_run::makeFolder(), markedScene,
                                    {"ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0"}, port, "200");
}

// Sends "mark=<mark>;" until the text shows it: then everything sent before
// it has been taken (or dropped by a full receive queue, which a sender that
// goes on until it is refused does not mind).
inline bool markShown(fontis_test::HostProcess& host, int port, const std::string& mark) {
    for (int attempt = 0; attempt < 60; ++attempt)
        if (fontis_test::sendUntilPrinted(host, port, "mark=" + mark + ";", "\"" + mark + "\"\n", 2)) return true;
    return false;
}

// What the host may take at the pools' bound beside the README's figure,
// 250 MB: the allocator's own count under the address sanitizer adds its
// headers, red zones and shadow memory to every block.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kAllowance = 1.6;
#else
inline constexpr double kAllowance = 1.1;
#endif

// The console's words when the pools refuse to take more.
inline const std::string kRefused = "refused: the pools would take more than 250.0 MB (";

// Megabytes the host grew by from `beforeKb` to now.
inline double grownMb(fontis_test::HostProcess& host, long beforeKb) {
    return static_cast<double>(test_support::residentKb(host.pid()) - beforeKb) * 1024 / 1e6;
}

// Sends datagram(0), datagram(1), ... in bursts of eight, each burst taken
// before the next, until the console says the pools refuse. Gives how many
// were sent, or -1 (after a failure) when the host grew far past the bound
// first or stopped taking them. `beforeKb` is what it held before.
inline int fillUntilRefused(fontis_test::HostProcess& host, int port, long beforeKb,
                            const std::function<std::string(int)>& datagram) {
    int sent = 0;
    for (int burst = 0; host.output.find(kRefused) == std::string::npos; ++burst) {
        if (grownMb(host, beforeKb) > 250 * kAllowance * 1.5) {
            ADD_FAILURE() << "no refusal at " << grownMb(host, beforeKb) << " MB, after " << sent << " datagrams";
            return -1;
        }
        for (int i = 0; i < 8; ++i) fontis_test::sendDatagram(port, datagram(sent++));
        if (!markShown(host, port, std::to_string(burst))) {
            ADD_FAILURE() << "burst " << burst << " not taken";
            return -1;
        }
    }
    return sent;
}

}  // namespace pool_bounds
