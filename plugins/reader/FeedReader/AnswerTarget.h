#pragma once
// The names an instance gives every pool answer: TABLE and the record-count
// variable built from VARSPREFIX. Both must be names a path can hold, or the
// answer could run statements of its own. Shared memory takes plain text and
// needs neither.

#include <optional>
#include <string>
#include <string_view>

#include "CommandText.h"

namespace feedreader {

// False with a message when the answer shape writes pool text and TABLE or
// the count variable is no path name.
bool answerTargetUsable(const ReaderOptions& options, std::string& error);

// "<VARSPREFIX>READER_NUM_RECORDS".
std::string recordCountName(const ReaderOptions& options);

// The record count an answer ends with ("...;<countName>=3;"), or nothing
// when it ends otherwise (shapes that write no count).
std::optional<long long> answerRecordCount(std::string_view answer, std::string_view countName);

}  // namespace feedreader
