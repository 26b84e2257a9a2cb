// What a statement cut gives, in terms that two cuts of one text can be compared in:
// where each statement starts in the cut copy, its text up to where the cut ended it,
// and where its first "=" stands.
#pragma once

#include <string>
#include <vector>

#include "command/StatementCuts.h"

namespace test_support {

struct CutStatement {
    long start;  // offset in the copy of the text
    std::string text;
    long equals;  // offset of the first "=" from the statement's start; -1 when none
    bool operator==(const CutStatement&) const = default;
};

struct Cut {
    std::vector<CutStatement> statements;
    int deepest = 0;
    bool operator==(const Cut&) const = default;
};

inline Cut cutOf(const fontis_cmd::StatementCuts& cuts) {
    Cut out;
    out.deepest = cuts.deepest();
    cuts.forEach([&](const char* statement, const char* equals) {
        out.statements.push_back({static_cast<long>(statement - cuts.copy()), statement,
                                  equals ? static_cast<long>(equals - statement) : -1});
    });
    return out;
}

// The cut of the block scan (on a processor that has one) and the one made a
// character at a time.
inline Cut blockCut(const char* text) { return cutOf(fontis_cmd::StatementCuts(text)); }
inline Cut characterCut(const char* text) {
    return cutOf(fontis_cmd::StatementCuts(text, fontis_cmd::StatementCuts::ByCharacters{}));
}

}  // namespace test_support
