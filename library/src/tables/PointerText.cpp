/*
 * Turns a 64-bit value into a fixed 12-character Base64 text and back, using the standard alphabet
 * in pchzBase64AlphaBet. Both directions take the bytes least significant first, so
 * Base64ToPtr(PtrToBase64(v)) gives v again; for example 0 becomes "AAAAAAAAAAA=".
 */
#include "fontis/PointerText.h"

#include <cstring>

const char PointerText::pchzBase64AlphaBet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string PointerText::PtrToBase64(std::uint64_t value) {
    // The ninth byte stays zero so the third group of three can read bytes[8] as padding.
    unsigned char bytes[9] = {};
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    std::string out;
    // 8 bytes: two full groups of three, then two bytes with one '='.
    for (int g = 0; g < 3; ++g) {
        const unsigned b0 = bytes[3 * g], b1 = bytes[3 * g + 1], b2 = bytes[3 * g + 2];
        out.push_back(pchzBase64AlphaBet[b0 >> 2]);
        out.push_back(pchzBase64AlphaBet[((b0 & 3) << 4) | (b1 >> 4)]);
        out.push_back(pchzBase64AlphaBet[((b1 & 15) << 2) | (b2 >> 6)]);
        out.push_back(g < 2 ? pchzBase64AlphaBet[b2 & 63] : '=');
    }
    return out;
}

// Reads up to 12 characters and stops at the first '=' or at any character outside the alphabet;
// null, empty or longer text gives 0.
std::uint64_t PointerText::Base64ToPtr(const char* text) {
    if (text == nullptr) return 0;
    const std::size_t len = std::strlen(text);
    if (len == 0 || len > 12) return 0;

    unsigned char bytes[9] = {};
    std::size_t nBytes = 0;
    unsigned group[4];
    std::size_t inGroup = 0;
    auto flush = [&](std::size_t n) {
        const unsigned char out[3] = {
            static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4)),
            static_cast<unsigned char>(((group[1] & 15) << 4) | (group[2] >> 2)),
            static_cast<unsigned char>(((group[2] & 3) << 6) | group[3]),
        };
        for (std::size_t i = 0; i < n && nBytes < sizeof bytes; ++i) bytes[nBytes++] = out[i];
    };
    // Each full group of four characters yields three bytes, so the 12-character form decodes as
    // two full groups plus three leftover characters.
    for (std::size_t i = 0; i < len; ++i) {
        const char* at = text[i] == '=' ? nullptr : std::strchr(pchzBase64AlphaBet, text[i]);
        if (at == nullptr || text[i] == '\0') break;
        group[inGroup++] = static_cast<unsigned>(at - pchzBase64AlphaBet);
        if (inGroup == 4) {
            flush(3);
            inGroup = 0;
        }
    }
    // A leftover group of k characters (2 or 3) gives k-1 bytes, with its missing sextets taken as
    // zero; a single leftover character adds nothing.
    if (inGroup > 1) {
        for (std::size_t i = inGroup; i < 4; ++i) group[i] = 0;
        flush(inGroup - 1);
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8 && i < nBytes; ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
}
