// A path that goes on past a value names nothing: a value holds no fields. The
// resolver still gives the value (its callers read paths so), and notes where
// it stopped for the callers that must not take the value for what the path
// names: the assignment executor and the registration of handlers.
#pragma once

#include <string>
#include <string_view>

namespace fontis::detail {

struct PastValue {
    bool met = false;
    // The value was not there: a "string:" segment with more path after it,
    // which the resolver refuses to make.
    bool notMade = false;
    std::string value;  // the value's name
    std::string rest;   // the path after the value's segment

    void clear() { met = false; }
    // Whether the note is about a path that ends with `path`'s last names (a
    // statement run while the path was resolved leaves notes of its own).
    bool about(std::string_view path) const {
        return met && path.size() >= rest.size() && path.substr(path.size() - rest.size()) == rest;
    }
};

// The note of this thread's latest resolution that met a value with path left;
// callers clear it before they resolve and look at it after.
PastValue& pastValue();

}  // namespace fontis::detail
