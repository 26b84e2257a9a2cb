#pragma once
// The largest file the reader's helper process may write. The worker limits
// the helper's file size to it (RLIMIT_FSIZE), so the system refuses a write
// past it (EFBIG) whatever asks for it, a library's temporary file or a
// driver's log; the helper then fails the read with fileBoundPassed(). What
// the helper writes for a read is otherwise nothing a bound counts.

#include <cstdint>
#include <string>

namespace feedreader {

inline constexpr std::uint64_t kHelperFileBytes = std::uint64_t{64} << 20;

inline std::string fileBoundPassed() {
    return "The read would write a file larger than " + std::to_string(kHelperFileBytes >> 20) +
           " MiB, the most a read may write, and was stopped.";
}

}  // namespace feedreader
