#pragma once
// The "Trim Options" filter: cuts a value down to the part a scene needs.
// Host plug-in thread only: results may live in a module-wide work buffer.

#include <cstddef>
#include <cstdint>

namespace fontis {

// Size of each module-wide work buffer, terminator included. Longer results
// are cut to kTrimBufferSize - 1 bytes at a UTF-8 character boundary.
inline constexpr std::size_t kTrimBufferSize = 2048;

// Most parts a delimiter or line split produces.
inline constexpr int kTrimMaxParts = 64;

// The option record, in the order the plug-ins register it. Texts may be
// null, which counts as empty; they are read, never kept.
struct TrimOptions {
    bool Empty = false;  // missing marker/delimiter gives ""
    bool RemoveUntil = false;
    const char* Until = "[";
    bool RemoveFrom = false;
    const char* From = "]";
    bool ChooseEntry = false;
    const char* Delimiter = "::";
    std::int32_t Number = 1;  // 1-based; negative counts from the end
    bool ChooseBytes = false;
    const char* Range = "1-5";  // "a-b", 1-based, both ends included
    bool ChooseLines = false;
    const char* LinesRange = "2-3";  // "a-b" or a single line number
};

// Runs Until -> From -> Entry -> Bytes -> Lines on `text` and stores the
// result in `out`. Returns true when `out` still points into `text` (the
// caller's text, not to be edited), false when it points into this module's
// result buffer (valid until the next call, writable up to its terminator).
// A null `text` counts as "".
bool applyTrimOptions(const char* text, const char** out, const TrimOptions& options);

}  // namespace fontis
