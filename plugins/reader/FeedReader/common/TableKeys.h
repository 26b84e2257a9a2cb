#pragma once
// The keys of the rows a keyed-table answer writes ("T[key]={{...}};"): each
// key a statement can carry goes as the pool takes it (blanks, apostrophes and
// dots included); the rows of the others are left out, counted, and the read's
// notice says how many and names the first, as no log line reaches the user.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace feedreader {

class TableKeys {
public:
    // Told each key left out (the reader's log of names skipped); may be empty.
    explicit TableKeys(std::function<void(std::string_view)> leftOut = {}) : m_leftOut(std::move(leftOut)) {}

    // Appends "TABLE[key]"; false, with `out` untouched and the key counted,
    // when no statement can carry the key.
    bool appendRowPath(std::string& out, std::string_view table, std::string_view key);

    // "2 records have keys no statement can carry and are not written (the
    // first: "A;B"): ...", `row` naming what they are ("record", "row"), with
    // the rule for keys; empty when every key went.
    std::string notice(std::string_view row) const;

private:
    bool one() const { return m_leftOutCount == 1; }

    std::function<void(std::string_view)> m_leftOut;
    long long m_leftOutCount = 0;
    std::string m_first;  // shown cut, its secrets hidden
};

// Adds `more` to a read's notice, after what it says already.
void addNotice(std::string& notice, const std::string& more);

}  // namespace feedreader
