// Reading the renderer's pick answer.
#include "PickAnswer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace feed_interactive {

void readPickAnswer(const char* answer, PickResult& pick) {
    pick.depth = 0;
    pick.id = -1;
    // The defaults are set first, so every early return leaves no object at depth 0.
    if (answer == nullptr || std::strlen(answer) < 2) return;
    const char* hash = std::strchr(answer, '#');
    if (hash == nullptr) return;
    // An id beyond 32 bits names no object.
    char* end = nullptr;
    errno = 0;
    // The id is kept only when digits were read, no range error occurred and the value fits in 32
    // bits. Otherwise it stays -1.
    const long id = std::strtol(hash + 1, &end, 10);
    if (end != hash + 1 && errno == 0 && id >= INT32_MIN && id <= INT32_MAX) pick.id = static_cast<std::int32_t>(id);
    const char* blank = std::strchr(answer, ' ');
    if (blank == nullptr) return;
    float depth = 0;
    // Example: "#42 0.5" gives id 42 and depth 0.5. "#42 x" leaves depth 0, which is then raised
    // to 0.00001.
    if (std::sscanf(blank + 1, "%f", &depth) == 1) pick.depth = depth;
    if (!(pick.depth <= 0.99999f)) pick.depth = 0.99999f;  // NaN too
    if (pick.depth < 0.00001f) pick.depth = 0.00001f;
}

}  // namespace feed_interactive
