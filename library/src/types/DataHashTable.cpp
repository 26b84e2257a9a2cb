#include "fontis/DataHashTable.h"

#include <string_view>

#include "command/TextScan.h"
#include "fontis/FeedObject.h"

DataType* DataHashTable::classType = nullptr;

void DataHashTable::init() {
    if (!classType) classType = new DataClassType<DataHashTable, FeedArray>("DataHashTable");
}

DataType* DataHashTable::getClassType() {
    if (!classType) init();
    return classType;
}

DataHashTable::DataHashTable(const char* name) : FeedArray(name) { setType(getClassType()); }

DataHashTable::~DataHashTable() = default;

const char* DataHashTable::getTypeName() const { return "DataHashTable"; }

void DataHashTable::setSize(int) {}

FeedObject* DataHashTable::getObject(int i) {
    if (m_keyOrder.empty() || i >= getNumKeys()) return nullptr;
    if (i < 0) i = 0;
    return getObject(m_keyOrder[static_cast<size_t>(i)].c_str());
}

FeedObject* DataHashTable::getObject(const char* key) {
    if (!key) return nullptr;
    auto it = m_keys.find(key);
    return it == m_keys.end() ? nullptr : it->second;
}

const char* DataHashTable::getObjectKey(int i) const {
    if (m_keyOrder.empty() || i >= getNumKeys()) return nullptr;
    if (i < 0) i = 0;
    return m_keyOrder[static_cast<size_t>(i)].c_str();
}

const char* DataHashTable::getKeyOf(const DataField* element) const {
    for (const std::string& k : m_keyOrder) {
        auto it = m_keys.find(k);
        if (it != m_keys.end() && it->second == element) return k.c_str();
    }
    return nullptr;
}

FeedObject* DataHashTable::newObject(const char* key) {
    if (!key) return nullptr;
    if (FeedObject* o = getObject(key)) return o;
    FeedObject* o = growByOne();
    if (!o) return nullptr;
    m_keys.emplace(key, o);
    m_keyOrder.emplace_back(key);
    return o;
}

bool DataHashTable::setObjectData(const char*, const char*) { return false; }

void DataHashTable::removeChildren() {
    // Keys go with their objects: a key left behind would name a deleted object.
    m_keys.clear();
    m_keyOrder.clear();
    FeedArray::removeChildren();
}

void DataHashTable::getFieldsByRange(const char* range, std::vector<DataField*>* out) {
    if (!range || !out) return;
    std::string_view rest(range);
    while (true) {
        const size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        if (size_t close = piece.rfind(']'); close != std::string_view::npos) piece = piece.substr(0, close);
        piece = fontis_text::trimAll(piece);
        out->push_back(getObject(std::string(piece).c_str()));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}
