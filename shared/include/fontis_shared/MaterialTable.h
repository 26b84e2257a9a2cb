#pragma once
// The scene's table of 256 materials, its text form (the *.fmx file and the
// copy stored with the scene) and the byte order the host's material
// functions use.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fontis {

// One material. Colours as the editor's colour parameters hold them: red in
// the lowest byte, alpha in the top byte.
struct MaterialEntry {
    std::int32_t enlighted = 1;
    std::uint32_t ambient = 0xFF000000u;   // opaque black
    std::uint32_t diffuse = 0xFFFFFFFFu;   // opaque white
    std::uint32_t specular = 0xFF7F7F7Fu;  // opaque grey
    std::uint32_t emission = 0xFF000000u;  // opaque black
    // Kept at 1 as stored tables have it, although the host takes percent.
    float alpha = 1.0f;
    float shininess = 0.2f;
};

inline constexpr int kMaterialTableSize = 256;
using MaterialTable = std::array<MaterialEntry, kMaterialTableSize>;

// The host's material colour words are the four bytes in the other order.
constexpr std::uint32_t reverseBytes(std::uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
}

// The 256 lines "index  enlighted ambient diffuse specular emission alpha
// shininess" (colours byte-reversed in lower-case hex, floats in six
// significant digits), each ended by `lineEnd`.
std::string materialTableText(const MaterialTable& table, std::string_view lineEnd);

// The file form: the lines with CR LF and one NUL byte after the last.
std::string materialTableFile(const MaterialTable& table);

// Reads entries from text (file or stored form): fields separated by any
// white space, up to the first field that cannot be read; entries with an
// index outside 0..255 are skipped, entries not named keep their values.
// Returns how many entries were read. Never reads past text.
int readMaterialTable(std::string_view text, MaterialTable& table);

// The process-wide kind under which tables are shared (fontis/LiveObjects.h),
// and the pool field that publishes a table's id.
inline constexpr const char* kMaterialTableKind = "MaterialTable";
std::string materialTableVariable(bool perScene, int sceneId);

}  // namespace fontis
