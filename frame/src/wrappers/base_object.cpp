/*
 * Maps kind numbers 1 to 25 onto host class codes for the host's class test.
 */
#include "kestra/wrappers/base_object.h"

namespace {
// Host class codes of the kinds 1 to 25.
constexpr int32_t kClassCodes[25] = {34, 35, 5,   21, 64, 104, 105, 106, 60, 96,  112, 54, 71,
                                     46, 72, 116, 97, 39, 111, 42,  40,  61, 208, 159, 160};
}  // namespace

bool BASE_OBJECT::is_class(int32_t kind, bool* out) const {
    if (!out) return false;
    // A kind outside 1 to 25 answers "not this class" and still returns success.
    if (kind < 1 || kind > 25) {
        *out = false;
        return true;
    }
    return _api__is_class(id_, kClassCodes[kind - 1], out) != 0;
}
