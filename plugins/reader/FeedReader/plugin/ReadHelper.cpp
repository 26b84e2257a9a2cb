/*
 * Runs each read in the helper process and turns how it ended into the read's result. read() holds
 * m_reading, fixes the deadline, makes sure a helper runs, moves the process's counters on and
 * runs one HelperExchange. An answered exchange goes through takeAnswer; any other outcome goes
 * through endRead, which ends the helper through end() and names the reason. m_mutex guards the
 * process and the stop flag, because stop() may come from any thread while m_reading keeps start()
 * and read() from running at once.
 */
#include "plugin/ReadHelper.h"

#include <cerrno>
#include <cstring>

#include "common/ReaderLog.h"
#include "plugin/DriverSetup.h"
#include "run/RequestCounters.h"

namespace feedreader {

namespace {

// Every failure's reason ends in one line end.
ReadResult failed(std::string reason) {
    ReadResult result;
    result.error = std::move(reason) + "\n";
    return result;
}

}  // namespace

// The bound in MiB, cut down by the shift: 1 << 30 bytes gives "1024".
std::string memoryBoundPassed(std::size_t bytes) {
    return "The read would use more than " + std::to_string(bytes >> 20) +
           " MiB of memory, the most a read may use, and was stopped.";
}

std::string answerBoundPassed() {
    return "The answer is larger than " + std::to_string(channel::kMaxAnswerBytes >> 20) +
           " MiB, the most a read may hand back, and the read was stopped.";
}

ReadHelper::ReadHelper(std::string program, const TransferLimits& limits, const std::string& logFolder)
    : m_program(std::move(program)), m_limits(limits), m_drivers(std::make_unique<DriverSetup>(logFolder)) {}

ReadHelper::~ReadHelper() { end(); }

bool ReadHelper::running() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_process.held();
}

bool ReadHelper::helperEnded() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_process.held() && m_process.ended();
}

bool ReadHelper::stopped() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped;
}

void ReadHelper::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    // Under the lock: the helper's descriptor is closed only under it.
    m_process.kill();
}

void ReadHelper::start() {
    // The reason is dropped: a start that fails here is tried again by the next read's
    // startForRead, which reports it.
    std::lock_guard<std::mutex> reading(m_reading);
    std::string reason;
    if (!running()) startHelper(reason);
}

bool ReadHelper::startHelper(std::string& reason) {
    // `limit`: the resource whose limit the start could not set.
    const auto cannotStart = [&](int error, int limit = -1) {
        m_channel.close();
        const std::string why = limit >= 0 ? helperLimitName(limit) + " cannot be set (" + std::strerror(error) + ")"
                                           : std::string(std::strerror(error));
        // ECANCELED only comes from a stop seen under the lock, so the read gives the stop's words
        // rather than a start failure.
        reason = error == ECANCELED ? "The read was stopped."
                                    : "The reader's helper program " + m_program + " cannot be started: " + why + ".";
        return false;
    };
    if (const int error = m_channel.open()) return cannotStart(error);
    // Taken again at each start, so that the memory reason names the bound of the helper that ran
    // the read.
    m_memoryBytes = helperMemoryBytes();
    const ChildLaunch launch = helperLaunch(m_program, m_limits, m_drivers->environment(), m_channel);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The stop flag is tested under the same lock that stop() kills under, so a stop that came
    // first means no helper is started at all.
    if (const int error = m_stopped ? ECANCELED : m_process.start(launch))
        return cannotStart(error, m_process.unsetLimit());
    m_channel.helperStarted();
    return true;
}

ReadResult ReadHelper::read(std::string_view command, ReaderLogger& log) {
    std::lock_guard<std::mutex> reading(m_reading);
    // Counted from when the worker takes the read, so a slow helper start uses up the read's own
    // time.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_limits.totalTimeoutMs) + kHelperGrace;
    if (std::string reason; !startForRead(reason)) return failed(std::move(reason));
    // Counted on at once: a read that ends without its result may have taken a number.
    const RequestCounters counters = processCounters();
    // Stored before the exchange; if the read is answered, takeAnswer replaces them with what the
    // helper reported.
    setProcessCounters(eachMovedOn(counters));
    HelperExchange exchange(m_channel, deadline, log, m_lastAnswerBytes);
    const Outcome outcome = exchange.run(channel::requestMessage(command, counters));
    if (outcome != Outcome::Answered) return endRead(outcome, exchange);
    return takeAnswer(exchange, counters);
}

bool ReadHelper::startForRead(std::string& reason) {
    // After a read past the memory bound the helper ends itself.
    if (helperEnded()) end();
    if (!running() && !startHelper(reason)) return false;
    m_channel.forgetAlarms();
    return true;
}

ReadResult ReadHelper::takeAnswer(HelperExchange& exchange, const RequestCounters& counters) {
    ReadResult result = std::move(exchange.result());
    setProcessCounters(movedOnAsReported(counters, exchange.counters()));
    // The next exchange reserves room for an answer of this size.
    m_lastAnswerBytes = result.answer.size();
    // Room taken for a larger answer than came is not kept.
    if (result.answer.capacity() > 2 * result.answer.size() + channel::kSharedAnswerBytes)
        result.answer.shrink_to_fit();
    // An allocation that failed, whatever the handler made of it; the next
    // read starts a new helper.
    if (m_channel.alarms().allocationFailed) return endRead(Outcome::PastMemoryBound, exchange);
    return result;
}

ReadResult ReadHelper::endRead(Outcome outcome, HelperExchange& exchange) {
    const std::string how = end(&exchange);
    // Tested after the helper has ended, so a stop wins over whatever outcome cut the read short.
    if (stopped()) return failed("The read was stopped.");
    return failed(reasonOf(outcome, how, exchange));
}

std::string ReadHelper::reasonOf(Outcome outcome, const std::string& how, const HelperExchange& exchange) const {
    switch (outcome) {
        case Outcome::RequestNotTaken:
            // A request the helper did not take once the deadline has passed is reported as the
            // time bound, not as an unexpected end.
            if (!exchange.pastDeadline())
                return "The process that was to run the read ended unexpectedly (" + how + ").";
            [[fallthrough]];
        case Outcome::PastDeadline:
            return transferBoundPassed("read", m_limits.totalTimeoutMs);
        case Outcome::PastMemoryBound:
            return memoryBoundPassed(m_memoryBytes);
        case Outcome::HelperEnded:
            return "The process that ran the read ended unexpectedly (" + how + ").";
        case Outcome::AnswerTooLarge:
            return answerBoundPassed();
        case Outcome::Unreadable:
            return "The process that ran the read sent what the reader cannot read, and was ended.";
        case Outcome::Answered:
            break;
    }
    return {};
}

std::string ReadHelper::end(HelperExchange* cutShort) {
    siginfo_t ended{};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_process.kill();
        ended = m_process.wait();
    }
    // The system reaped it (a host that ignores SIGCHLD): the helper's own alarm.
    if (ended.si_code == 0)
        if (const int signal = m_channel.alarms().fatalSignal) {
            ended.si_code = CLD_KILLED;
            ended.si_status = signal;
        }
    // Before close(): the last log lines still come through the channel.
    if (cutShort) cutShort->takeLastLines();
    m_channel.close();
    return endedHow(ended);
}

}  // namespace feedreader
