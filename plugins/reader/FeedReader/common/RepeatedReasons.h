#pragma once
// The log lines that can come once per record of an answer (a name that is
// no field name, skipped): within one read each reason is counted and told
// once, at the read's end, with its count and its first case, so that a
// document of millions of such records gives one line, not millions.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace feedreader {

class RepeatedReasons {
public:
    // More reasons than this in one read are not counted: their lines are
    // logged as they come (the reasons are the reader's own texts, a handful).
    static constexpr std::size_t kMostReasons = 32;

    // Counts one case of `reason` (its first `detail` is kept); false when
    // the reason is not counted.
    bool count(int level, std::string_view reason, std::string_view detail);

    struct Line {
        int level;
        std::string text;
    };
    // Each reason counted, in the order first met: "REASON: DETAIL\n" when
    // it came once, "REASON, N times in this read; the first: DETAIL\n" when
    // more often.
    std::vector<Line> lines() const;
    void clear() { m_reasons.clear(); }

private:
    struct Reason {
        int level;
        std::string text, first;
        std::size_t count;
    };
    std::vector<Reason> m_reasons;
};

}  // namespace feedreader
