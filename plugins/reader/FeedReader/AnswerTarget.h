#pragma once
// The names an instance gives every pool answer: TABLE and the record-count
// variable built from VARSPREFIX. Both must be names a path can hold, or the
// answer could run statements of its own. Shared memory takes plain text and
// needs neither.

#include <string>

#include "CommandText.h"

namespace feedreader {

// False with a message when the answer shape writes pool text and TABLE or
// the count variable is no path name.
bool answerTargetUsable(const ReaderOptions& options, std::string& error);

// "<VARSPREFIX>READER_NUM_RECORDS".
std::string recordCountName(const ReaderOptions& options);

}  // namespace feedreader
