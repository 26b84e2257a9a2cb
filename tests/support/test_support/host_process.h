#pragma once
// Running kestra-host as a child process for the example-scene tests: its
// output is read back, and datagrams go to it on loopback.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#ifndef KESTRA_HOST_PROGRAM
#error "a test of the kestra-host program is added with fontis_add_program_test"
#endif

extern char** environ;

namespace fontis_test {

// kestra-host as a child process whose output (stdout and stderr, in the
// order written) the test reads. The arguments reach the program as they
// are, without a shell, so paths with blanks need no quoting.
class HostProcess {
public:
    // `args[0]` is the program. The child starts in `workingDir` when one is
    // given, and `environment` ("NAME=value") is added to the test's own.
    explicit HostProcess(const std::vector<std::string>& args, const std::string& workingDir = {},
                         const std::vector<std::string>& environment = {}) {
        if (args.empty()) return;
        // Everything the child needs is made before the fork: between fork and
        // exec only async-signal-safe calls are allowed.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::vector<std::string> env = withEnvironment(environment);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const char* dir = workingDir.empty() ? nullptr : workingDir.c_str();
        static const char kNoFolder[] = "kestra-host test: cannot enter the working folder\n";

        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            if (dir != nullptr && chdir(dir) != 0) {
                (void)!write(2, kNoFolder, sizeof kNoFolder - 1);
                _exit(127);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return;
        }
        m_out = fds[0];
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess() { stop(); }

    // Ends the program (SIGTERM, then SIGKILL) and waits for it: after this
    // it writes nothing more, so its working folder can be removed.
    void stop() {
        // The pipe is closed first: a program blocked writing output nobody
        // reads any more would otherwise never see its SIGTERM through.
        if (m_out >= 0) close(m_out);
        m_out = -1;
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            for (int i = 0; i < 200 && m_pid > 0; ++i) {
                int status = 0;
                if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                    m_pid = -1;
                else
                    usleep(50 * 1000);
            }
            if (m_pid > 0) kill(m_pid, SIGKILL);
            reap();
        }
    }

    // Asks the program to stop (SIGTERM) and reads its output until it has
    // ended; false when it still runs after `limit` (stop() ends it then).
    bool stopsWithin(std::chrono::milliseconds limit) {
        if (m_pid <= 0) return true;
        kill(m_pid, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + limit;
        while (running()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            if (!readSome(20)) usleep(10 * 1000);
        }
        return true;
    }

    // Reads until the output holds `text` (at `from` or later) or `seconds`
    // have passed.
    bool waitFor(const std::string& text, int seconds, std::size_t from = 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (output.find(text, from) == std::string::npos) {
            const int left = millisecondsUntil(end);
            if (left <= 0 || !readSome(left)) return output.find(text, from) != std::string::npos;
        }
        return true;
    }
    // Reads whatever the program prints within `milliseconds`.
    void readFor(int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (int left; (left = millisecondsUntil(end)) > 0;)
            if (!readSome(left)) return;
    }
    // Whether the program has not ended yet.
    bool running() {
        if (m_pid <= 0) return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
        m_pid = -1;
        m_status = exitCode(status);
        return false;
    }
    // Reads to the end of the output and returns the program's exit status;
    // -1 when it did not end by itself (killed after `seconds`) or by a signal.
    int finish(int seconds = 240) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (int left; !m_ended && (left = millisecondsUntil(end)) > 0;) readSome(left);
        if (!m_ended && m_pid > 0) kill(m_pid, SIGKILL);
        reap();
        return m_status;
    }

    // The program's process id while it runs (-1 once it has ended).
    pid_t pid() const { return m_pid; }

    std::string output;

private:
    // The test's environment with `added` in place of the entries of the same names.
    static std::vector<std::string> withEnvironment(const std::vector<std::string>& added) {
        auto sameName = [](const std::string& entry, const std::string& setting) {
            const std::size_t eq = setting.find('=');
            return eq != std::string::npos && entry.compare(0, eq + 1, setting, 0, eq + 1) == 0;
        };
        std::vector<std::string> env;
        for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
            bool replaced = false;
            for (const std::string& a : added) replaced = replaced || sameName(*e, a);
            if (!replaced) env.push_back(*e);
        }
        env.insert(env.end(), added.begin(), added.end());
        return env;
    }
    static int millisecondsUntil(std::chrono::steady_clock::time_point end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        return static_cast<int>(left.count());
    }
    static int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

    // One read within `milliseconds`; false once the output has ended.
    bool readSome(int milliseconds) {
        if (m_out < 0) m_ended = true;
        if (m_ended) return false;
        pollfd p{m_out, POLLIN, 0};
        const int ready = poll(&p, 1, milliseconds);
        if (ready == 0 || (ready < 0 && errno == EINTR)) return true;
        if (ready < 0) {
            m_ended = true;
            return false;
        }
        char buf[4096];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n <= 0) {
            m_ended = true;
            return false;
        }
        output.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    void reap() {
        if (m_pid <= 0) return;
        int status = 0;
        pid_t r;
        while ((r = waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {}
        m_status = r == m_pid ? exitCode(status) : -1;
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_ended = false;
    int m_status = -1;
};

// The frame number of the first line of a run's output that holds `text`;
// -1 when none does.
inline long frameOf(const std::string& output, const std::string& text) {
    const std::size_t at = output.find(text);
    if (at == std::string::npos) return -1;
    const std::size_t line = output.rfind('\n', at);
    long frame = -1;
    std::sscanf(output.c_str() + (line == std::string::npos ? 0 : line + 1), "[frame %ld]", &frame);
    return frame;
}

// How many times `part` stands in `text` (overlapping ones too).
inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A folder `name` in the working folder holding links to these modules
// (paths of .so files), for `--plugins`: the program loads just these.
inline std::string moduleFolder(const std::string& name, const std::vector<std::string>& modules) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::current_path() / name;
    fs::create_directories(dir);
    for (const std::string& module : modules) {
        const fs::path link = dir / fs::path(module).filename();
        fs::remove(link);  // a link left by an older build may point elsewhere
        fs::create_symlink(module, link);
    }
    return dir.string();
}

// The arguments that run examples/NAME/NAME.json driven by its input script
// NAME.input for `frames` frames without pauses, with `options` added.
inline std::vector<std::string> inputScriptRun(const std::string& name, int frames,
                                               const std::vector<std::string>& options = {}) {
    const std::string example = std::string(FONTIS_SOURCE_DIR) + "/examples/" + name + "/" + name;
    std::vector<std::string> args = {KESTRA_HOST_PROGRAM, "run", example + ".json", "--input", example + ".input"};
    args.insert(args.end(), {"--frames", std::to_string(frames), "--fps", "0"});
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--plugins", FONTIS_PLUGIN_DIR});
    return args;
}

// A run of the program to its end: exit status (-1 when it did not exit by
// itself) and output.
struct HostRun {
    int status = -1;
    std::string output;
};

inline HostRun runToEnd(const std::vector<std::string>& args, const std::string& workingDir = {},
                        const std::vector<std::string>& environment = {}) {
    HostProcess host(args, workingDir, environment);
    HostRun run;
    run.status = host.finish();
    run.output = std::move(host.output);
    return run;
}

// Runs kestra-host to its end, expects exit status 0 and returns its output.
inline std::string runHost(const std::vector<std::string>& args, const std::string& workingDir = {},
                           const std::vector<std::string>& environment = {}) {
    HostRun run = runToEnd(args, workingDir, environment);
    EXPECT_EQ(run.status, 0) << run.output;
    return std::move(run.output);
}

inline void sendDatagram(int port, const std::string& text) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const ssize_t sent = sendto(s, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(s);
    EXPECT_EQ(sent, static_cast<ssize_t>(text.size())) << text;
}

// Sends the datagram and reads until what the program prints after it holds
// `printed`; false when that does not come within `seconds`.
inline bool sendUntilPrinted(HostProcess& host, int port, const std::string& datagram, const std::string& printed,
                             int seconds = 30) {
    const std::size_t from = host.output.size();
    sendDatagram(port, datagram);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (host.output.find(printed, from) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        host.readFor(50);
    }
    return true;
}

// The host command that marks the end of what a test sent: the pool plug-in
// (the scene's first function) takes datagrams in order and prints what each
// makes it say as it takes it; reading its switch changes nothing.
inline const std::string kSentMark = "0 #1*FUNCTION*Fontis*EnableUDP GET";

// Sends kSentMark and reads until its answer; the frame the answer was
// printed in, which ran after everything sent before. -1 when no answer came
// within 30 s.
inline long markAnsweredIn(HostProcess& host, int port) {
    const std::string answered = "command: \"" + kSentMark + "\" -> ok";
    const std::size_t from = host.output.size();
    if (!sendUntilPrinted(host, port, kSentMark, answered)) return -1;
    return frameOf(host.output.substr(from), answered);
}

// The datagrams of an example's feed file, in order. Each line holds a pause
// in milliseconds, a blank and the datagram's text; empty lines and lines
// starting with '#' are left out.
inline std::vector<std::string> feedDatagrams(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    EXPECT_TRUE(in.is_open()) << path;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos) out.push_back(line.substr(blank + 1));
    }
    return out;
}

// Sends the feed file's datagrams to `port` on loopback with `pause` after
// each, so that each gets frames of its own.
inline void sendFeed(int port, const std::string& path, std::chrono::milliseconds pause) {
    for (const std::string& datagram : feedDatagrams(path)) {
        sendDatagram(port, datagram);
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace fontis_test
