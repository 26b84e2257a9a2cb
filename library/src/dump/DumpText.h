// Texts from senders (values, names, table keys) as a dump writes them: as
// stored, or for the console escaped (MarkConsoleDump, fontis/PoolDump.h).
#pragma once

#include <iosfwd>
#include <string_view>

namespace fontis_dump {

struct Shown {
    std::string_view text;
};

inline Shown shown(std::string_view text) { return Shown{text}; }

std::ostream& operator<<(std::ostream& stream, Shown text);

}  // namespace fontis_dump
