/*
 * Runtime type records, each with an id, a base record and a name cut to 19 bytes. Every
 * constructed record joins a process-wide list and bumps a version counter, as do renames and
 * destruction, so cached lookups can tell that the list changed. Copies share the id but never
 * join the list.
 */
#include "fontis/DataType.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {
std::atomic<unsigned long> g_registryVersion{1};
void registryChanged() { g_registryVersion.fetch_add(1, std::memory_order_release); }

// Every record constructed (not copies); records live until the process ends.
std::vector<DataType*>& registry() {
    static std::vector<DataType*> records;
    return records;
}

void copyName(char (&dst)[20], const char* src) {
    std::strncpy(dst, src ? src : "", sizeof dst - 1);
    dst[sizeof dst - 1] = '\0';
}
}  // namespace

int DataType::lastId = 0;

// Ids count up from 0 in construction order.
DataType::DataType(DataType* base, const char* name) : m_id(lastId++), m_base(base) {
    copyName(m_name, name);
    registry().push_back(this);
    registryChanged();
}

DataType::DataType(const DataType& other) : m_id(other.m_id), m_base(other.m_base) {
    std::memcpy(m_name, other.m_name, sizeof m_name);
}

DataType& DataType::operator=(const DataType& other) {
    m_id = other.m_id;
    m_base = other.m_base;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    return *this;
}

// Only a listed record finds itself here, so destroying a copy leaves both the list and the
// version unchanged.
DataType::~DataType() {
    auto& records = registry();
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (*it == this) {
            records.erase(it);
            registryChanged();
            break;
        }
    }
}

void DataType::setName(const char* name) {
    copyName(m_name, name);
    registryChanged();
}

unsigned long DataType::registryVersion() { return g_registryVersion.load(std::memory_order_acquire); }

// Walks the base chain starting at this record, so a type counts as derived from itself; returns 1
// or 0.
int DataType::isDerivedFrom(const DataType* other) const {
    if (!other) return 0;
    for (const DataType* t = this; t; t = t->m_base) {
        if (t == other) return 1;
    }
    return 0;
}

// Linear search; when two records share a name, the one registered earlier wins.
DataType* DataType::findByName(const char* name) {
    if (!name) return nullptr;
    for (DataType* t : registry()) {
        if (std::strcmp(t->m_name, name) == 0) return t;
    }
    return nullptr;
}
