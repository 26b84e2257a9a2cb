// A path that goes on past a value names nothing: a value holds no fields. The
// resolver still gives the value (its callers read paths so), and notes where
// it stopped for the callers that must not take the value for what the path
// names: the assignment executor and the registration of handlers. A typed
// segment on a keyed table that would change the table is noted the same way
// (the resolver then gives nothing).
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
    // A typed segment named a keyed table (value() is its name) with a type
    // (type()) other than the table's own object type (tableType(), empty when
    // it has none); the table stays as it is.
    bool tableKept = false;
    char valueText[fontis::kMaxPathLength + 1] = {};  // the value's name
    char restText[fontis::kMaxPathLength + 1] = {};   // the path after the value's segment
    char typeText[fontis::kMaxNameLength + 1] = {};
    char tableTypeText[fontis::kMaxNameLength + 1] = {};
    std::size_t valueSize = 0, restSize = 0, typeSize = 0, tableTypeSize = 0;

    std::string_view value() const { return {valueText, valueSize}; }
    std::string_view rest() const { return {restText, restSize}; }
    std::string_view type() const { return {typeText, typeSize}; }
    std::string_view tableType() const { return {tableTypeText, tableTypeSize}; }
    void note(std::string_view name, std::string_view after, bool made) {
        met = true;
        notMade = made;
        tableKept = false;
        valueSize = copy(name, valueText, sizeof valueText);
        restSize = copy(after, restText, sizeof restText);
    }
    void noteTableKept(std::string_view table, std::string_view after, std::string_view given, std::string_view own) {
        note(table, after, false);
        tableKept = true;
        typeSize = copy(given, typeText, sizeof typeText);
        tableTypeSize = copy(own, tableTypeText, sizeof tableTypeText);
    }
    void clear() { met = false; }

    // The fields typed segments made, counted, and the first one made since the
    // count was madeMark (its name and what it is: "a value", "an object of type
    // Team", ...), so that a statement that made a field and wrote nothing says so.
    long long madeCount = 0, madeMark = 0;
    char madeNameText[fontis::kMaxNameLength + 1] = {};
    char madeKindText[2 * fontis::kMaxNameLength + 64] = {};
    std::size_t madeNameSize = 0, madeKindSize = 0;

    void noteMade(std::string_view name, std::string_view kind) {
        if (madeCount++ != madeMark) return;
        madeNameSize = copy(name, madeNameText, sizeof madeNameText);
        madeKindSize = copy(kind, madeKindText, sizeof madeKindText);
    }
    bool madeSinceMark() const { return madeCount > madeMark; }
    std::string_view madeName() const { return {madeNameText, madeNameSize}; }
    std::string_view madeKind() const { return {madeKindText, madeKindSize}; }
    // Whether the note is about a path that ends with `path`'s last names (a
    // statement run while the path was resolved leaves notes of its own).
    bool about(std::string_view path) const {
        return met && path.size() >= restSize && path.substr(path.size() - restSize) == rest();
    }

private:
    static std::size_t copy(std::string_view text, char* to, std::size_t room) {
        const std::size_t n = std::min(text.size(), room - 1);
        std::copy_n(text.data(), n, to);
        return n;
    }
};

// The note of this thread's latest resolution that met a value with path left;
// callers clear it before they resolve and look at it after. It is kept with
// the command executor's counters of the thread (command/CommandThread.h),
// which the executor has at hand.
PastValue& pastValue();

}  // namespace fontis::detail
