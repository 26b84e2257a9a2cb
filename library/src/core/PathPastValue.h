// A path that goes on past a value names nothing: a value holds no fields. The
// resolver still gives the value (its callers read paths so), and notes where
// it stopped for the callers that must not take the value for what the path
// names: the assignment executor and the registration of handlers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "fontis/Limits.h"

namespace fontis::detail {

// Plain text in place, so that the thread's executor counters that keep it
// are set up without a constructor.
struct PastValue {
    bool met = false;
    // The value was not there: a "string:" segment with more path after it,
    // which the resolver refuses to make.
    bool notMade = false;
    char valueText[fontis::kMaxPathLength + 1] = {};  // the value's name
    char restText[fontis::kMaxPathLength + 1] = {};   // the path after the value's segment
    std::size_t valueSize = 0, restSize = 0;

    std::string_view value() const { return {valueText, valueSize}; }
    std::string_view rest() const { return {restText, restSize}; }
    void note(std::string_view name, std::string_view after, bool made) {
        met = true;
        notMade = made;
        valueSize = std::min(name.size(), sizeof valueText - 1);
        std::copy_n(name.data(), valueSize, valueText);
        restSize = std::min(after.size(), sizeof restText - 1);
        std::copy_n(after.data(), restSize, restText);
    }
    void clear() { met = false; }
    // Whether the note is about a path that ends with `path`'s last names (a
    // statement run while the path was resolved leaves notes of its own).
    bool about(std::string_view path) const {
        return met && path.size() >= restSize && path.substr(path.size() - restSize) == rest();
    }
};

// The note of this thread's latest resolution that met a value with path left;
// callers clear it before they resolve and look at it after. It is kept with
// the command executor's counters of the thread (command/CommandThread.h),
// which the executor has at hand.
PastValue& pastValue();

}  // namespace fontis::detail
