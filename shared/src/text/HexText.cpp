/*
 * Converts between unsigned 64-bit integers and hex text: parsing accepts digits of either case,
 * and formatting always gives 16 uppercase digits with leading zeros.
 */
#include "fontis_shared/HexText.h"

namespace fontis {

namespace {

unsigned nibbleOf(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    // Any other character counts as the digit 0, so "1z" reads as 0x10; with more than 16 digits,
    // the first ones are shifted out of the value.
    return 0;
}

}  // namespace

std::uint64_t hexToInt(const char* text) {
    std::uint64_t value = 0;
    if (text == nullptr) {
        return value;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        value = (value << 4) | nibbleOf(*p);
    }
    return value;
}

std::string intToHex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return text;
}

}  // namespace fontis
