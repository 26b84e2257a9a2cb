// A set of byte values, for walks over text that stop only where a character matters:
// one test a character, the rest of the work done where the walk stops.
#pragma once

#include <string_view>

class CharSet {
public:
    // The set of the given characters (a '\0' among them ends every walk at the text's end).
    constexpr explicit CharSet(std::string_view chars) {
        for (char c : chars) m_in[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool has(char c) const { return m_in[static_cast<unsigned char>(c)]; }
    // The first character at or after p that is in the set; the set must hold '\0'.
    template <typename Char>
    Char* find(Char* p) const {
        while (!has(*p)) ++p;
        return p;
    }

private:
    bool m_in[256] = {};
};
