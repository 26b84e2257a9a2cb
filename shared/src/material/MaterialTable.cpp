/*
 * Writes the material table as text, one line per entry, and reads such text back into a table; it
 * also names the data variable the table travels under. Each line holds the index, the enlighted
 * flag, four colour words in hex, then alpha and shininess. The colour words pass through
 * reverseBytes on both the write side and the read side. Reading goes through FieldReader, a
 * cursor that yields one field at a time, and stops at the first line it cannot complete.
 */
#include "fontis_shared/MaterialTable.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fontis {

// The 48 bytes per entry are only a reserve hint. Every one of the kMaterialTableSize entries gets
// a line, each followed by lineEnd.
std::string materialTableText(const MaterialTable& table, std::string_view lineEnd) {
    std::string text;
    text.reserve(table.size() * 48);
    char line[192];
    for (int i = 0; i < kMaterialTableSize; ++i) {
        const MaterialEntry& e = table[static_cast<std::size_t>(i)];
        std::snprintf(line, sizeof line, "%d  %d %x %x %x %x %g %g", i, static_cast<int>(e.enlighted),
                      reverseBytes(e.ambient), reverseBytes(e.diffuse), reverseBytes(e.specular),
                      reverseBytes(e.emission), static_cast<double>(e.alpha), static_cast<double>(e.shininess));
        text += line;
        text += lineEnd;
    }
    return text;
}

std::string materialTableFile(const MaterialTable& table) {
    // The file form has CRLF line ends and a trailing NUL byte kept inside the string.
    std::string file = materialTableText(table, "\r\n");
    file.push_back('\0');
    return file;
}

namespace {

// A cursor over the text that reads one field at a time, as a text stream
// would: white space skipped, then the longest run the field can hold.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : m_text(text) {}

    // Accepts a sign only as the run's first character, then digits; a lone sign or a run with no
    // digits fails. A value outside int32, such as "3000000000", fails rather than wrapping.
    bool readInt(std::int32_t& out) {
        const std::string_view run =
            take([](char c, std::size_t at) { return (c >= '0' && c <= '9') || (at == 0 && (c == '-' || c == '+')); });
        if (run.empty() || run == "-" || run == "+") return false;
        const std::string copy(run);
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(copy.c_str(), &end, 10);
        if (errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }

    // Reads bare hex digits with no "0x" prefix. The value is checked after each digit, so a ninth
    // significant digit, as in "100000000", fails long before the 64-bit sum could overflow.
    bool readHex(std::uint32_t& out) {
        const std::string_view run = take([](char c, std::size_t) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
        if (run.empty()) return false;
        std::uint64_t v = 0;
        for (char c : run) {
            // (c | 0x20) folds 'A'-'F' to lowercase, so one subtraction serves both cases.
            const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            v = (v << 4) | static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFull) return false;  // does not fit a colour word
        }
        out = static_cast<std::uint32_t>(v);
        return true;
    }

    // The run may hold any mix of digits, signs, '.' and 'e', so strtod must consume all of it:
    // "1.5-2" fails instead of reading 1.5. Runs longer than 64 characters fail, as do magnitudes
    // above float's range, so the cast never overflows.
    bool readFloat(float& out) {
        const std::string_view run = take([](char c, std::size_t) {
            return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        });
        if (run.empty() || run.size() > 64) return false;
        const std::string copy(run);
        char* end = nullptr;
        const double v = std::strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || !std::isfinite(v) || std::fabs(v) > 3.4e38) return false;
        out = static_cast<float>(v);
        return true;
    }

private:
    // Skips blanks, then extends the run while accept holds for the character and its offset in
    // the run. An empty run leaves the cursor on the refused character.
    template <class Accept>
    std::string_view take(Accept accept) {
        while (m_at < m_text.size() && isBlank(m_text[m_at])) ++m_at;
        const std::size_t start = m_at;
        while (m_at < m_text.size() && accept(m_text[m_at], m_at - start)) ++m_at;
        return m_text.substr(start, m_at - start);
    }
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

// Returns the count of entries stored. A line whose index lies outside the table is read in full,
// then skipped without counting. An index given twice is stored twice, the later line winning, and
// counted twice. The first field that cannot be read ends the loop, and earlier entries are kept.
int readMaterialTable(std::string_view text, MaterialTable& table) {
    FieldReader in(text);
    int read = 0;
    for (;;) {
        std::int32_t index = 0;
        MaterialEntry e;
        std::uint32_t words[4] = {};
        if (!in.readInt(index) || !in.readInt(e.enlighted)) break;
        bool ok = true;
        for (std::uint32_t& w : words) ok = ok && in.readHex(w);
        if (!ok || !in.readFloat(e.alpha) || !in.readFloat(e.shininess)) break;
        if (index < 0 || index >= kMaterialTableSize) continue;
        e.ambient = reverseBytes(words[0]);
        e.diffuse = reverseBytes(words[1]);
        e.specular = reverseBytes(words[2]);
        e.emission = reverseBytes(words[3]);
        table[static_cast<std::size_t>(index)] = e;
        ++read;
    }
    return read;
}

// Per scene with sceneId 3, the name is "MatTablePointer_3"; otherwise all scenes share one name.
std::string materialTableVariable(bool perScene, int sceneId) {
    if (!perScene) return "MatTablePointer";
    char name[128];
    std::snprintf(name, sizeof name, "%s_%d", "MatTablePointer", sceneId);
    return name;
}

}  // namespace fontis
