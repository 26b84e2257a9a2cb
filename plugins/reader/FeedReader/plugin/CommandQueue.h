#pragma once
// A fixed ring of ten entries between the host thread and the worker, one
// producer and one consumer. A push never overwrites: it fails when all ten
// slots are taken. A pop never waits for the other side: it gives up when the
// lock is held and tries again on its next pass. The producer may change an
// entry that still waits (a reader's request takes its newest parameters).

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace feedreader {

class FeedReaderClient {
public:
    virtual ~FeedReaderClient() = default;
    // Called with each answer's notice (often empty) just before the answer.
    virtual void receiveNotice(const std::string&) {}
    virtual void receiveAnswer(bool ok, const std::string& answer, const std::string& error) = 0;
};

struct FeedReaderCommand {
    std::weak_ptr<FeedReaderClient> client;
    std::string text;    // the command text, or the answer text
    std::string error;   // answers only
    bool ok = false;     // answers only
    std::string notice;  // answers only: what the read has to tell although it went through
};

template <typename T, int N = 10>
class CircBuffer {
public:
    static constexpr int kSlots = N;

    // False (nothing stored) when every slot is taken.
    bool push(T entry) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count >= N) return false;
        m_slots[static_cast<std::size_t>((m_head + m_count) % N)] = std::move(entry);
        ++m_count;
        return true;
    }
    // The oldest entry; none when the ring is empty or the other side holds the lock.
    std::optional<T> tryPop() {
        std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock() || m_count == 0) return std::nullopt;
        T entry = std::move(m_slots[static_cast<std::size_t>(m_head)]);
        m_head = (m_head + 1) % N;
        --m_count;
        return entry;
    }
    // Gives the first waiting entry that `match` accepts to `change`; false
    // when none waits (the consumer has taken it, or there was none).
    template <typename Match, typename Change>
    bool changeWaiting(Match match, Change change) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = 0; i < m_count; ++i) {
            T& entry = m_slots[static_cast<std::size_t>((m_head + i) % N)];
            if (!match(entry)) continue;
            change(entry);
            return true;
        }
        return false;
    }
    int count() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }

private:
    mutable std::mutex m_mutex;
    std::array<T, N> m_slots{};
    int m_count = 0;
    int m_head = 0;
};

}  // namespace feedreader
