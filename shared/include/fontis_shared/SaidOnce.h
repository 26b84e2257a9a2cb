#pragma once
// A trouble that repeats (a read that fails every period, datagram after
// datagram that does not parse) is said once, not once each time: the first
// time, then again only after it has cleared or its reason has changed. The
// repeats left unsaid are counted, for a line that says how many there were.

#include <cstddef>
#include <string>
#include <string_view>

namespace fontis {

class SaidOnce {
public:
    // Whether the trouble, for `reason`, is to be said now: the first time, and
    // again after clear() or a change of reason (which starts the count anew);
    // otherwise it is counted as left unsaid.
    bool sayNow(std::string_view reason) {
        if (m_open && reason == m_reason) {
            ++m_unsaid;
            return false;
        }
        m_open = true;
        m_reason = reason;
        m_unsaid = 0;
        return true;
    }

    // The trouble is over: the next one is said. Returns how many were left
    // unsaid since the last one said.
    std::size_t clear() {
        const std::size_t unsaid = m_unsaid;
        m_open = false;
        m_reason.clear();
        m_unsaid = 0;
        return unsaid;
    }

private:
    std::string m_reason;
    bool m_open = false;
    std::size_t m_unsaid = 0;
};

}  // namespace fontis
