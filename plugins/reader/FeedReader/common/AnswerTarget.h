#pragma once
// The names an instance gives every pool answer: TABLE and the record-count
// variable built from VARSPREFIX. Both must be names a path can hold, or the
// answer could run statements of its own. Shared memory takes plain text and
// needs neither.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CommandText.h"

namespace feedreader {

// False with a message when the answer shape writes pool text and TABLE or
// the count variable is no path name.
bool answerTargetUsable(const ReaderOptions& options, std::string& error);

// "<VARSPREFIX>READER_NUM_RECORDS".
std::string recordCountName(const ReaderOptions& options);

// The record count an answer ends with ("...;<countName>=3;"), or nothing
// when it ends otherwise (shapes that write no count).
std::optional<long long> answerRecordCount(std::string_view answer, std::string_view countName);

// What records give as the names a KEY may name: the columns of an SQL or
// Excel answer, the members of JSON records, ...
struct KeyNames {
    const char* heading;  // "The answer's columns"
    const char* one;      // "column"
};
inline constexpr KeyNames kAnswerColumns{"The answer's columns", "column"};
inline constexpr KeyNames kRecordMembers{"The records' members", "member"};
inline constexpr KeyNames kTableHeaders{"The table's headers", "header"};

// The names the records have, as a KEY that names none of them is told:
// " The answer's columns: "Name", "Bib"." (the first 40 of `total`; `names`
// may hold fewer than that), and that letter case counts when only case tells
// one of them from the key.
std::string keyNamesText(const std::string& key, const std::vector<std::string>& names, std::size_t total,
                         const KeyNames& kind);

// The failure of a read whose KEY names nothing the records have:
// "ERROR: Key: "Nmae" not found." and the names.
std::string keyNotFoundText(const std::string& key, const std::vector<std::string>& names, std::size_t total,
                            const KeyNames& kind);

}  // namespace feedreader
