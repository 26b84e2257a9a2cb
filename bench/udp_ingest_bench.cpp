// UDP ingest: datagrams per second from a real socket on loopback into pool
// fields through the pool plug-in "Fontis" (a real module in the stand-in
// host, frames run back to back while sender threads send "score=<n>;"),
// beside bare loops on a socket of the same kind (non-blocking UDP bound to
// 127.0.0.1, the same receive queue request) fed the same way.
//
// Two ways of feeding:
// - live: sender threads send while frames run back to back (or a bare recv
//   loop reads); plug-in iterations are frames, bare ones datagrams;
// - burst: before each iteration (not timed) a burst of 128 or 10,000
//   datagrams is queued at once; an iteration takes the whole burst: the
//   listener alone (DataSocket::receive polls), the pool plug-in (frames
//   until the handler heard the burst or a frame brought nothing), or a bare
//   recvmmsg loop. Datagrams the kernel dropped or a frame never delivered
//   are counted as lost.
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
#include "fontis_shared/DataSocket.h"
#include "kestra/stand_in.h"
#include "loopback_sender.h"

namespace {

using kestra::host::Id;
using kestra::host::StandIn;

// Datagrams in flight in the live mode: fewer than a default receive queue
// holds (256 small ones), so the receiver is what is measured.
constexpr long kWindow = 240;
// The burst sizes: one old per-frame share, and a burst of 10,000.
const int kBursts[] = {128, 10000};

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

// The receive queue the listeners ask for (8 MiB: SO_RCVBUFFORCE when
// permitted, else SO_RCVBUF within net.core.rmem_max).
void raiseQueue(int fd) {
    const int bytes = 8 * 1024 * 1024;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void countBurst(benchmark::State& state, long taken, long queued) {
    state.counters["datagrams/s"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate);
    state.counters["ns_per_datagram"] =
        benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["lost"] = static_cast<double>(queued - taken);
    state.SetLabel(std::to_string(state.range(0)) + " a burst");
}

void BM_BareRecvmmsgBurst(benchmark::State& state) {
    const int burst = static_cast<int>(state.range(0));
    const int fd = openSocket(0);
    if (fd >= 0) raiseQueue(fd);
    const int out = fd < 0 ? -1 : bench::connectLoopback(boundPort(fd));
    if (out < 0) {
        if (fd >= 0) ::close(fd);
        state.SkipWithError("cannot open sockets on 127.0.0.1");
        return;
    }
    constexpr int kSlots = 64;
    static char buffers[kSlots][2048];
    iovec parts[kSlots];
    mmsghdr headers[kSlots];
    long next = 1;
    long taken = 0;
    long queued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queued += queueBurst(out, next, burst);
        state.ResumeTiming();
        for (;;) {
            for (int i = 0; i < kSlots; ++i) {
                parts[i] = {buffers[i], sizeof buffers[i]};
                headers[i] = {};
                headers[i].msg_hdr.msg_iov = &parts[i];
                headers[i].msg_hdr.msg_iovlen = 1;
            }
            const int got = ::recvmmsg(fd, headers, kSlots, MSG_DONTWAIT, nullptr);
            if (got <= 0) break;
            taken += got;
        }
    }
    ::close(out);
    ::close(fd);
    countBurst(state, taken, queued);
}

// The listener alone: DataSocket polls until one brings nothing.
void BM_ListenerBurst(benchmark::State& state) {
    const int burst = static_cast<int>(state.range(0));
    fontis::DataSocket listener;
    listener.setHost("127.0.0.1");
    listener.setPort(freePluginPort());
    std::fflush(stdout);
    if (!listener.bind()) {
        state.SkipWithError("the listener did not bind");
        return;
    }
    const int out = bench::connectLoopback(listener.getPort());
    if (out < 0) {
        state.SkipWithError("cannot open the sender's socket");
        return;
    }
    long next = 1;
    long taken = 0;
    long queued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queued += queueBurst(out, next, burst);
        state.ResumeTiming();
        while (listener.receive()) taken += static_cast<long>(listener.datagrams().size());
    }
    ::close(out);
    countBurst(state, taken, queued);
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

// One iteration: a burst queued (not timed), then frames until the handler
// heard all of it or a frame brought nothing new.
void BM_PoolPluginBurst(benchmark::State& state) {
    const int burst = static_cast<int>(state.range(0));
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
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queuedTotal += queueBurst(out, next, burst);
        state.ResumeTiming();
        for (long before = -1; handler.count < queuedTotal && handler.count != before; ++frames) {
            before = handler.count;
            h.run_frames(1);
        }
    }
    ::close(out);
    field->DataField::unregisterHandler(&handler);
    h.clear_logs();
    h.clear_console();
    countBurst(state, handler.count, queuedTotal);
    state.counters["frames_per_burst"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_BareRecv)->UseRealTime();
BENCHMARK(BM_PoolPlugin)->UseRealTime()->Unit(benchmark::kMicrosecond);
void bursts(benchmark::internal::Benchmark* b) {
    for (int burst : kBursts) b->Arg(burst);
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BareRecvmmsgBurst)->Apply(bursts);
BENCHMARK(BM_ListenerBurst)->Apply(bursts);
BENCHMARK(BM_PoolPluginBurst)->Apply(bursts);

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf("UDP ingest on loopback:\n");
    const auto* bare = reporter.find("BM_BareRecv");
    const auto* live = reporter.find("BM_PoolPlugin");
    if (bare && live)
        std::printf("  live   bare recv %9.0f/s  pool plug-in %9.0f/s (%.1f per frame)  plug-in / bare %.2f\n",
                    bare->counters.at("datagrams/s"), live->counters.at("datagrams/s"), live->counters.at("per_frame"),
                    live->counters.at("datagrams/s") / bare->counters.at("datagrams/s"));
    for (int burst : kBursts) {
        const std::string arg = "/" + std::to_string(burst);
        const auto* floor = reporter.find("BM_BareRecvmmsgBurst" + arg);
        if (!floor) continue;
        const double floorNs = floor->counters.at("ns_per_datagram") * 1e9;
        std::printf("  burst %5d  bare recvmmsg  %7.1f ns/datagram  lost %.0f\n", burst, floorNs,
                    floor->counters.at("lost"));
        for (const char* name : {"BM_ListenerBurst", "BM_PoolPluginBurst"}) {
            const auto* f = reporter.find(name + arg);
            if (!f) continue;
            const double ns = f->counters.at("ns_per_datagram") * 1e9;
            std::printf("  burst %5d  %-13s %7.1f ns/datagram  lost %.0f  ratio to bare %.2fx\n", burst,
                        name == std::string("BM_ListenerBurst") ? "listener" : "pool plug-in", ns,
                        f->counters.at("lost"), ns / floorNs);
        }
    }
    std::printf("  (live: %d sender threads, at most %ld datagrams in flight; bursts queued before each iteration)\n",
                bench::LoopbackSender::kThreads, kWindow);
    return 0;
}
