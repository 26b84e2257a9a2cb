/*
 * Counts the repeated log reasons of one read and turns them into the closing lines that endRead
 * writes.
 */
#include "common/RepeatedReasons.h"

namespace feedreader {

bool RepeatedReasons::count(int level, std::string_view reason, std::string_view detail) {
    // A reason matches only at the same level, so one text at two levels takes two entries; later
    // details are dropped.
    for (Reason& r : m_reasons)
        if (r.level == level && r.text == reason) {
            ++r.count;
            return true;
        }
    // Past 32 reasons, false makes the logger write the line at once, uncounted.
    if (m_reasons.size() >= kMostReasons) return false;
    m_reasons.push_back({level, std::string(reason), std::string(detail), 1});
    return true;
}

std::vector<RepeatedReasons::Line> RepeatedReasons::lines() const {
    std::vector<Line> out;
    for (const Reason& r : m_reasons) {
        // For example, a reason counted 3 times gives "REASON, 3 times in this read; the first:
        // DETAIL".
        if (r.count == 1)
            out.push_back({r.level, r.text + ": " + r.first + "\n"});
        else
            out.push_back({r.level, r.text + ", " + std::to_string(r.count) +
                                        " times in this read; the first: " + r.first + "\n"});
    }
    return out;
}

}  // namespace feedreader
