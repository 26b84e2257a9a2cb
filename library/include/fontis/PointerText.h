#pragma once
// A 64-bit value as a 12-character Base64 text and back.
//
// Rule: pool fields are writable from the network, so an address read back
// from a pool field must never be dereferenced. To pass an object through a
// pool field, put an opaque id into the field and look the object up in a
// registry of live objects; these helpers only turn numbers into text.

#include <cstdint>
#include <string>

struct PointerText {
    // Standard Base64 alphabet (A-Z, a-z, 0-9, '+', '/'), padding '='.
    static const char pchzBase64AlphaBet[65];

    // The 8 bytes of value, least significant first: always 12 characters,
    // the last being '='.
    static std::string PtrToBase64(std::uint64_t value);
    // 0 for a null or empty text or one longer than 12 characters; decoding
    // stops at the first '=' or character outside the alphabet.
    static std::uint64_t Base64ToPtr(const char* text);
};
