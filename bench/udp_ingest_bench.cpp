// UDP ingest: datagrams per second from a real socket on loopback into pool
// fields through the pool plug-in "Fontis" (a real module in the stand-in
// host, frames run back to back while sender threads send "score=<n>;"),
// beside a bare recv loop on a socket of the same kind (non-blocking UDP
// bound to 127.0.0.1) fed the same way.
//
// Two ways of feeding:
// - live: sender threads send while frames run back to back (or the bare
//   loop reads); plug-in iterations are frames, bare ones datagrams;
// - burst: before each iteration (not timed) 128 datagrams are queued at
//   once, the most the plug-in takes in one frame; an iteration is one frame
//   (plug-in) or 128 recv calls (bare). No sender competes for the socket.
// The plug-in's figure is the number of notifications a handler on the pool
// field "score" heard, per second.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_summary.h"
#include "counting_handler.h"
#include "fontis/DataNode.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "kestra/stand_in.h"
#include "loopback_sender.h"

namespace {

using kestra::host::Id;
using kestra::host::StandIn;

// Datagrams in flight: more than the pool plug-in takes in one frame (128),
// fewer than a default receive queue holds (256 small ones).
constexpr long kWindow = 240;
// Datagrams queued before each burst iteration: what the plug-in takes in one frame.
constexpr int kBurst = 128;

using bench::CountingHandler;

// A non-blocking UDP socket bound to 127.0.0.1:port (0: any free port).
int openSocket(int port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int boundPort(int fd) {
    sockaddr_in at{};
    socklen_t len = sizeof at;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len) == 0 ? ntohs(at.sin_port) : -1;
}

// A free port in the plug-in's range (7100 to 9000).
int freePluginPort() {
    for (int i = 0; i < 1900; ++i) {
        const int port = 7100 + (static_cast<int>(::getpid()) + i) % 1900;
        const int fd = openSocket(port);
        if (fd >= 0) {
            ::close(fd);
            return port;
        }
    }
    return -1;
}

void BM_BareRecv(benchmark::State& state) {
    const int fd = openSocket(0);
    if (fd < 0) {
        state.SkipWithError("cannot bind a socket on 127.0.0.1");
        return;
    }
    bench::LoopbackSender sender(boundPort(fd), kWindow);
    if (!sender.ok()) {
        ::close(fd);
        state.SkipWithError("cannot open the sender's sockets");
        return;
    }
    sender.start();
    char buffer[2048];
    long taken = 0;
    for (auto _ : state) {
        while (::recv(fd, buffer, sizeof buffer, 0) < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
        }
        // Reported in steps, as the plug-in's consumption is reported once a frame.
        if ((++taken & 7) == 0) sender.consumed(taken);
    }
    sender.stop();
    ::close(fd);
    state.counters["datagrams/s"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate);
    state.counters["written_off"] = static_cast<double>(sender.writtenOff());
}

// Queues up to `count` datagrams numbered from `next` on; returns how many.
int queueBurst(int out, long& next, int count) {
    int queued = 0;
    while (queued < count) {
        const int sent = bench::sendStatements(out, next, count - queued);
        if (sent <= 0) break;
        queued += sent;
        next += sent;
    }
    return queued;
}

void BM_BareRecvBurst(benchmark::State& state) {
    const int fd = openSocket(0);
    const int out = fd < 0 ? -1 : bench::connectLoopback(boundPort(fd));
    if (out < 0) {
        if (fd >= 0) ::close(fd);
        state.SkipWithError("cannot open sockets on 127.0.0.1");
        return;
    }
    char buffer[2048];
    long next = 1;
    long taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int queued = queueBurst(out, next, kBurst);
        state.ResumeTiming();
        for (int i = 0; i < queued; ++i)
            if (::recv(fd, buffer, sizeof buffer, 0) > 0) ++taken;
    }
    ::close(out);
    ::close(fd);
    state.counters["datagrams/s"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate);
}

// The scene with the pool plug-in listening on 127.0.0.1, made once.
struct PluginScene {
    Id scene = kestra::host::kNone;
    Id fontis = kestra::host::kNone;
    int port = -1;
    std::string error;
};

const PluginScene& pluginScene() {
    static PluginScene made = [] {
        PluginScene s;
        StandIn& h = StandIn::get();
        h.record_calls(false);  // the host's call log is a test aid; it would grow every frame
        h.set_echo(false);
        const std::string module = FONTIS_PLUGIN_DIR "/Fontis.so";
        if (!std::filesystem::exists(module)) {
            s.error = module + " is not built";
            return s;
        }
        if (!h.load_plugin(module, &s.error)) return s;
        s.port = freePluginPort();
        s.scene = h.create_scene("Bench/Udp");
        s.fontis = h.add_function(s.scene, "Fontis");
        for (auto [name, value] : {std::pair<const char*, std::string>{"UDPHost", "127.0.0.1"},
                                   {"UDPPort", std::to_string(s.port)},
                                   {"EnableUDP", "1"}}) {
            if (!h.set_param(s.fontis, name, value, &s.error)) {
                s.error = std::string(name) + ": " + s.error;
                return s;
            }
        }
        h.load(s.scene);
        h.run_frames(1);
        if (h.param(s.fontis, "UDPPort") != std::to_string(s.port)) s.error = "the pool plug-in did not bind its port";
        return s;
    }();
    return made;
}

// The pool field "score" of the plug-in's scene; null when the run is skipped.
DataField* scoreField(benchmark::State& state) {
    const PluginScene& s = pluginScene();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return nullptr;
    }
    Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(s.scene), false);
    DataField* field = pool ? pool->getField("string:score", 0, 1) : nullptr;
    if (!field) state.SkipWithError("the scene has no pool");
    return field;
}

void BM_PoolPlugin(benchmark::State& state) {
    DataField* field = scoreField(state);
    if (!field) return;
    const PluginScene& s = pluginScene();
    StandIn& h = StandIn::get();
    CountingHandler handler;
    field->registerHandler(&handler);
    handler.count = 0;
    bench::LoopbackSender sender(s.port, kWindow);
    if (!sender.ok()) {
        field->DataField::unregisterHandler(&handler);
        state.SkipWithError("cannot open the sender's sockets");
        return;
    }
    sender.start();
    for (auto _ : state) {
        h.run_frames(1);
        sender.consumed(handler.count);
    }
    sender.stop();
    field->DataField::unregisterHandler(&handler);
    // Drain what is still queued so the next run starts empty.
    for (int i = 0; i < 8; ++i) h.run_frames(1);
    h.clear_logs();
    h.clear_console();
    state.counters["datagrams/s"] = benchmark::Counter(static_cast<double>(handler.count), benchmark::Counter::kIsRate);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(handler.count), benchmark::Counter::kAvgIterations);
    state.counters["written_off"] = static_cast<double>(sender.writtenOff());
}

void BM_PoolPluginBurst(benchmark::State& state) {
    DataField* field = scoreField(state);
    if (!field) return;
    const PluginScene& s = pluginScene();
    StandIn& h = StandIn::get();
    const int out = bench::connectLoopback(s.port);
    if (out < 0) {
        state.SkipWithError("cannot open the sender's socket");
        return;
    }
    CountingHandler handler;
    field->registerHandler(&handler);
    handler.count = 0;
    long next = 1;
    long queuedTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queuedTotal += queueBurst(out, next, kBurst);
        state.ResumeTiming();
        h.run_frames(1);
    }
    ::close(out);
    field->DataField::unregisterHandler(&handler);
    h.clear_logs();
    h.clear_console();
    if (handler.count != queuedTotal) state.SkipWithError("a frame did not take its whole burst");
    state.counters["datagrams/s"] = benchmark::Counter(static_cast<double>(handler.count), benchmark::Counter::kIsRate);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(handler.count), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_BareRecv)->UseRealTime();
BENCHMARK(BM_PoolPlugin)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRecvBurst)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolPluginBurst)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf("UDP ingest on loopback, datagrams per second:\n");
    const struct {
        const char* title;
        const char* bare;
        const char* plugin;
    } modes[] = {{"live", "BM_BareRecv", "BM_PoolPlugin"}, {"burst", "BM_BareRecvBurst", "BM_PoolPluginBurst"}};
    for (const auto& mode : modes) {
        const auto* bare = reporter.find(mode.bare);
        const auto* plugin = reporter.find(mode.plugin);
        if (bare) std::printf("  %-5s bare recv loop         %10.0f\n", mode.title, bare->counters.at("datagrams/s"));
        if (plugin)
            std::printf("  %-5s pool plug-in to field  %10.0f  (%.1f per frame, %.1f us per frame)\n", mode.title,
                        plugin->counters.at("datagrams/s"), plugin->counters.at("per_frame"),
                        plugin->nsPerIteration / 1e3);
        if (bare && plugin)
            std::printf("  %-5s plug-in / bare         %10.2f\n", mode.title,
                        plugin->counters.at("datagrams/s") / bare->counters.at("datagrams/s"));
    }
    std::printf("  (live: %d sender threads, at most %ld datagrams in flight; burst: %d queued per iteration)\n",
                bench::LoopbackSender::kThreads, kWindow, kBurst);
    return 0;
}
