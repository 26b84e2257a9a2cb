// Registration of a handler's bridge by field name: "name", "name[N]" or "name[a-b]";
// "name" may be a path through elements ("top[0]/points[3]"), as a copy command reads it.

#include "fontis/IDataHandler.h"

#include "fontis/DataNode.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/Limits.h"
#include "fontis/TextHelpers.h"
#include "text/TrailingRange.h"

#include <cstring>

namespace {

// Offset and size from the range text after '[':
//   (no range), [] or [x] -> 0, 1;  [N], [N-N], [N-x] -> 0, N;  [a-b] -> a, b.
// b, not b + 1: the handlers built on this rely on it.
void rangeOffsetAndSize(char* range, int& offset, int& size) {
    offset = 0;
    size = 1;
    if (range == nullptr) return;
    char* cursor = range;
    nextItem(cursor, ']');
    int from = -1, to = -1;
    parseRangePiece(cursor, from, to);
    if (from < 0) return;
    if (to < 0 || to == from) {
        size = from;
    } else {
        offset = from;
        size = to;
    }
}

}  // namespace

void IDataHandler::registerHandler(const char* name, DataNode* node, int instance) {
    if (m_impl == nullptr || name == nullptr || name[0] == '\0') return;
    if (node == nullptr) {
        Fontis* pool = IDataHandlerImpl::getFontis(m_impl->getSceneId(), false);
        if (pool == nullptr) return;
        node = pool;
    }

    char buffer[fontis::kMaxNameLength + 1];
    std::strncpy(buffer, name, fontis::kMaxNameLength);
    buffer[fontis::kMaxNameLength] = '\0';
    char* fieldName = trimInPlace(buffer);
    char* range = nullptr;
    if (fieldName[0] == '"' && fieldName[1] == '"') {
        // A quoted name is taken as it stands; its range follows the closing pair.
        range = nextItem(fieldName, '[');
    } else if (const std::size_t open = fontis_text::trailingRangeStart(fieldName); open != std::string_view::npos) {
        fieldName[open] = '\0';
        range = fieldName + open + 1;
    }
    fieldName = trimInPlace(fieldName);
    if (fieldName[0] == '\0') return;  // "[3]" or blanks name no field

    int offset = 0, size = 1;
    rangeOffsetAndSize(range, offset, size);

    // Offset first and the field grown before the first delivery, which is
    // held back until both are in place.
    m_impl->setOffset(offset < 0 ? 0 : offset);
    m_impl->beginAttach();
    // A refused registration (an array without that element) leaves the bridge
    // where it was, and that field is not the one to grow.
    const bool registered = node->registerHandler(fieldName, m_impl, instance);
    if (DataField* field = m_impl->getField(); registered && field != nullptr && size > 0) field->setSize(size);
    m_impl->endAttach();
}
