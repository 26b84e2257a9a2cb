// Class membership tests for pool items, including classes defined outside the core.
#pragma once

#include "fontis/DataBaseType.h"

namespace fontis::detail {

// True when item is of the class whose record carries this name. A class never used
// yet has no record, and then no item of it exists either.
inline bool isKind(const DataBaseType* item, const char* className) {
    if (!item) return false;
    DataType* t = DataType::findByName(className);
    return t && item->isOfType(t);
}

}  // namespace fontis::detail
