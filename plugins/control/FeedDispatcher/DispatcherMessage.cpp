/*
 * Splits dispatcher text into a numeric code and an argument, and tells which codes carry a number
 * instead of text.
 */
#include "DispatcherMessage.h"

#include <cstdlib>

#include "kestra/frame/PluginFrame.h"

namespace feeddispatcher {

Message parseMessage(std::string_view value) {
    Message m;
    std::size_t wordEnd = 0;
    while (wordEnd < value.size() && value[wordEnd] != ' ' && value[wordEnd] != '\t') ++wordEnd;
    // Packs at most four bytes with the first one highest: "RBLD 5" gives
    // 'R'<<24|'B'<<16|'L'<<8|'D', and "GO" gives 'G'<<8|'O'. A value that starts with a blank
    // leaves code 0.
    for (std::size_t i = 0; i < wordEnd && i < 4; ++i) m.code = (m.code << 8) | static_cast<unsigned char>(value[i]);
    std::size_t rest = wordEnd;
    while (rest < value.size() && (value[rest] == ' ' || value[rest] == '\t')) ++rest;
    // Keeps the rest as it stands, including blanks inside it and at its end.
    m.argument = value.substr(rest);
    return m;
}

bool takesNumber(std::uint64_t code) {
    return code == kestra::frame::code('R', 'B', 'L', 'D') || code == kestra::frame::code('O', 'V', 'E', 'R') ||
           code == kestra::frame::code('E', 'V', 'E', 'N') || code == kestra::frame::code('P', 'R', 'N', 'T');
}

// With no end pointer, "12abc" gives 12, and a value out of range is clamped.
std::int64_t numberOf(const std::string& argument) { return std::strtoll(argument.c_str(), nullptr, 10); }

}  // namespace feeddispatcher
