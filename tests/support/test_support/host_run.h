#pragma once
// A kestra-host program running in the background for a test: its output is
// collected while it runs, and a test can wait (bounded) for a line before it
// sends data, so a loaded machine cannot make the data arrive too early.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

class HostRun {
public:
    // command: the whole shell command (stderr joined to stdout by the caller).
    explicit HostRun(const std::string& command) {
        reader_ = std::thread([this, command] {
            FILE* pipe = ::popen(command.c_str(), "r");
            if (pipe != nullptr) {
                char buf[4096];
                for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    output_.append(buf, n);
                    changed_.notify_all();
                }
                ::pclose(pipe);
            }
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
            changed_.notify_all();
        });
    }
    ~HostRun() { finish(); }

    // True once the output holds text; false when the program ended or the wait ran out.
    bool waitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return output_.find(text) != std::string::npos || done_; }) &&
               output_.find(text) != std::string::npos;
    }
    // Waits for the program to end; its whole output.
    std::string finish() {
        if (reader_.joinable()) reader_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool done_ = false;
    std::thread reader_;
};

}  // namespace test_support
