// Class membership tests for pool items, including classes defined outside the core.
#pragma once

#include <atomic>

#include "fontis/DataBaseType.h"

namespace fontis::detail {

// True when item is of the class whose record carries this name. A class never used
// yet has no record, and then no item of it exists either.
inline bool isKind(const DataBaseType* item, const char* className) {
    if (!item) return false;
    DataType* t = DataType::findByName(className);
    return t && item->isOfType(t);
}

// The same test with the record looked up once: the answer of the lookup, found or
// missed, is kept until the class registry changes. For a static of its own per name.
class ClassKind {
public:
    explicit ClassKind(const char* className) : m_name(className) {}
    bool of(const DataBaseType* item) const {
        if (!item) return false;
        DataType* t = type();
        return t && item->isOfType(t);
    }

private:
    DataType* type() const {
        const unsigned long version = DataType::registryVersion();
        if (m_version.load(std::memory_order_acquire) != version) {
            m_type.store(DataType::findByName(m_name), std::memory_order_relaxed);
            m_version.store(version, std::memory_order_release);
        }
        return m_type.load(std::memory_order_relaxed);
    }
    const char* m_name;
    mutable std::atomic<unsigned long> m_version{0};
    mutable std::atomic<DataType*> m_type{nullptr};
};

// Keyed tables, whose class the object-type code above the core defines: the path
// walk tells them apart by their record's name.
inline const ClassKind kKeyedTable("DataHashTable");

}  // namespace fontis::detail
