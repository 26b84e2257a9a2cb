#pragma once
// A dispatcher message written as text: the first word's first four
// characters (at most) are the code, the first character the most
// significant byte; the text after the first word and the blanks behind it
// is the argument.

#include <cstdint>
#include <string>
#include <string_view>

namespace feeddispatcher {

struct Message {
    std::uint64_t code = 0;
    std::string argument;
};

Message parseMessage(std::string_view value);

// Codes whose receivers read the data as a number, not as a text pointer:
// 'RBLD', 'OVER', 'EVEN' and 'PRNT'.
bool takesNumber(std::uint64_t code);

// The number such a receiver gets: the argument read as a decimal integer
// (0 when it holds none).
std::int64_t numberOf(const std::string& argument);

}  // namespace feeddispatcher
