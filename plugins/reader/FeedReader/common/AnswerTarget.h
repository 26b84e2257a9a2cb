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

// False with a message when FROM_ROW is below 0.
bool fromRowUsable(const ReaderOptions& options, std::string& error);

// The rows first..end-1 (n of them) an answer takes of those selected.
struct RowWindow {
    long long first = 0, end = 0, n = 0;
};

// The rows FROM_ROW and NUM_ROWS take of `count` selected; none when FROM_ROW
// is not below the count.
std::optional<RowWindow> rowWindow(const ReaderOptions& options, long long count);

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

// How many names a list of them shows (keyNamesText); the rest are counted.
inline constexpr std::size_t kListedNames = 40;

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

// The shapes that write rows first..end-1 of a RowWindow alike whatever the
// source. `ended()` is asked before each row and stops the writing (false)
// once the read has ended; `append(row, answer)` writes what a row gives.

// FeedArray: "T[<i>]={{<fields>};};" for each row, then the record count.
template <typename Ended, typename Append>
bool writeFeedArray(const ReaderOptions& o, const RowWindow& rows, std::string& answer, Ended ended, Append append) {
    for (long long i = rows.first; i < rows.end; ++i) {
        if (ended()) return false;
        answer += o.TABLE + "[" + std::to_string(i - rows.first) + "]={{";
        append(i, answer);
        answer += "};};";
    }
    answer += recordCountName(o) + "=" + std::to_string(rows.n) + ";";
    return true;
}

// Data Field Array: "T[0-<n-1>]=" and the rows' quoted values after ',',
// then the record count.
template <typename Ended, typename Append>
bool writeDataFieldArray(const ReaderOptions& o, const RowWindow& rows, std::string& answer, Ended ended,
                         Append append) {
    answer += o.TABLE + "[0-" + std::to_string(rows.n - 1) + "]=";
    for (long long i = rows.first; i < rows.end; ++i) {
        if (ended()) return false;
        if (i > rows.first) answer += ',';
        append(i, answer);
    }
    answer += "; " + recordCountName(o) + "=" + std::to_string(rows.n) + ";";
    return true;
}

// Shared Memory: the rows' values, FIELDS_DELIMITER between two.
template <typename Ended, typename Append>
bool writeSharedMemory(const ReaderOptions& o, const RowWindow& rows, std::string& answer, Ended ended, Append append) {
    for (long long i = rows.first; i < rows.end; ++i) {
        if (ended()) return false;
        if (i > rows.first) answer += o.FIELDS_DELIMITER;
        append(i, answer);
    }
    return true;
}

}  // namespace feedreader
