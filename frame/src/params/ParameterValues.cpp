/*
 * Remembers the last value read for each parameter row so a caller can tell whether a row changed.
 * takeAll snapshots every row from a parameter block, and take re-reads one row, stores it and
 * reports whether it differs. Values are byte strings: four raw bytes for numeric rows, or the
 * pointed-to text for text rows. Buttons, user data and rows with a negative offset have no value.
 */
#include <cstring>

#include "kestra/frame/ActedParameters.h"

namespace kestra::frame {

namespace {

bool holdsTextPointer(ParamKind kind) {
    return kind == ParamKind::String || kind == ParamKind::Text || kind == ParamKind::Container ||
           kind == ParamKind::Image || kind == ParamKind::File;
}

// The row's value as bytes; nothing for a button or user data.
std::optional<std::string> valueOf(const ParamRow& row, const void* block) {
    if (row.kind == ParamKind::Button || row.kind == ParamKind::UserData || row.offset < 0) return std::nullopt;
    const auto* at = static_cast<const char*>(block) + row.offset;
    if (holdsTextPointer(row.kind)) {
        const char* text = nullptr;
        std::memcpy(&text, at, sizeof text);
        return std::string(text != nullptr ? text : "");
    }
    return std::string(at, 4);
}

}  // namespace

void ParameterValues::takeAll(std::span<const ParamRow> table, const void* block) {
    m_values.assign(table.size(), std::nullopt);
    if (block == nullptr) return;
    for (std::size_t i = 0; i < table.size(); ++i) m_values[i] = valueOf(table[i], block);
}

bool ParameterValues::take(std::span<const ParamRow> table, const void* block, int row) {
    // A null block or an out-of-range row reports true, the same as a change.
    if (block == nullptr || row < 0 || static_cast<std::size_t>(row) >= table.size()) return true;
    if (m_values.size() < table.size()) m_values.resize(table.size());
    std::optional<std::string> now = valueOf(table[static_cast<std::size_t>(row)], block);
    if (!now) return true;
    std::optional<std::string>& kept = m_values[static_cast<std::size_t>(row)];
    // A row still held as nullopt differs from any real value, so its first take reports a change.
    if (kept == now) return false;
    kept = std::move(now);
    return true;
}

}  // namespace kestra::frame
