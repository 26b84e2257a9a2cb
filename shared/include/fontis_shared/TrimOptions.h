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

// The option record of a plug-in whose parameters hold the filter's rows
// (FONTIS_TRIM_OPTION_ROWS) under their own names.
template <class Params>
TrimOptions trimOptionsFrom(const Params& p) {
    TrimOptions o;
    o.Empty = p.Empty != 0;
    o.RemoveUntil = p.RemoveUntil != 0;
    o.Until = p.Until;
    o.RemoveFrom = p.RemoveFrom != 0;
    o.From = p.From;
    o.ChooseEntry = p.ChooseEntry != 0;
    o.Delimiter = p.Delimiter;
    o.Number = p.Number;
    o.ChooseBytes = p.ChooseBytes != 0;
    o.Range = p.Range;
    o.ChooseLines = p.ChooseLines != 0;
    o.LinesRange = p.LinesRange;
    return o;
}

// Runs Until -> From -> Entry -> Bytes -> Lines on `text` and stores the
// result in `out`. Returns true when `out` still points into `text` (the
// caller's text, not to be edited), false when it points into this module's
// result buffer (valid until the next call, writable up to its terminator).
// A null `text` counts as "".
bool applyTrimOptions(const char* text, const char** out, const TrimOptions& options);

}  // namespace fontis
