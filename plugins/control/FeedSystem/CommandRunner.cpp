/*
 * Runs shell commands through std::system, either blocking or on a background thread. Threads are
 * kept in one process-wide list under a mutex, and each sets a shared done flag when its command
 * returns. runDetached and running() join and remove finished threads first. runDetached then
 * refuses new work at kMaxRunning. Commands longer than kMaxCommand are refused with a printed
 * message.
 */
#include "CommandRunner.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace feedsystem {

namespace {

struct Job {
    std::thread thread;
    // Shared so the thread's lambda keeps its own handle to the flag after the Job is moved into
    // the list.
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

struct Jobs {
    std::mutex lock;
    std::list<Job> list;
    // Joined when the module unloads, so no thread outlives the code it runs.
    ~Jobs() { joinAll(); }
};

Jobs& jobs() {
    // Function-local static, built on first use; its destructor joins every remaining thread.
    static Jobs all;
    return all;
}

bool fits(const std::string& command) {
    if (command.size() <= kMaxCommand) return true;
    std::printf("FeedSystem: command refused: longer than %zu characters\n", kMaxCommand);
    return false;
}

// Only threads marked done are joined, so the join does not wait; callers hold the lock.
void reapFinished(std::list<Job>& list) {
    for (auto it = list.begin(); it != list.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

bool runAndWait(const std::string& command) {
    if (!fits(command)) return false;
    // Flushes first so earlier output appears before the command's own output.
    std::fflush(stdout);
    (void)std::system(command.c_str());
    return true;
}

bool runDetached(const std::string& command) {
    if (!fits(command)) return false;
    Jobs& all = jobs();
    std::lock_guard<std::mutex> guard(all.lock);
    reapFinished(all.list);
    // Counted after reaping, so finished commands free their slots.
    if (all.list.size() >= kMaxRunning) {
        std::printf("FeedSystem: command refused: %zu commands are still running\n", kMaxRunning);
        return false;
    }
    std::fflush(stdout);
    Job job;
    // The flag is copied out before the Job is moved into the list.
    auto done = job.done;
    // The command is copied into the lambda, so the thread does not depend on the caller's string.
    job.thread = std::thread([text = command, done] {
        (void)std::system(text.c_str());
        done->store(true);
    });
    all.list.push_back(std::move(job));
    return true;
}

void joinAll() {
    Jobs& all = jobs();
    // Takes the list under the lock and joins outside it, so other callers are not blocked while
    // commands finish.
    std::list<Job> taken;
    {
        std::lock_guard<std::mutex> guard(all.lock);
        taken.swap(all.list);
    }
    for (Job& job : taken)
        if (job.thread.joinable()) job.thread.join();
}

std::size_t running() {
    Jobs& all = jobs();
    std::lock_guard<std::mutex> guard(all.lock);
    // Reaps first, so the count covers only threads not yet marked done.
    reapFinished(all.list);
    return all.list.size();
}

}  // namespace feedsystem
