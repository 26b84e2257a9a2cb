/*
 * A FeedArray whose elements are made and found by string key. newObject appends an element
 * through growByOne and records its key in m_keys for lookup and in m_keyOrder. Position i in
 * m_keyOrder matches element i, so keys can be read by index, and an element's key can be found
 * from its parent index. The bytes of each key are counted in the pool and given back on
 * removeChildren or destruction.
 */
#include "fontis/DataHashTable.h"

#include <cstring>
#include <string_view>

#include "core/PoolSize.h"
#include "fontis/FeedObject.h"
#include "text/WhiteSpace.h"

DataType* DataHashTable::classType = nullptr;

void DataHashTable::init() {
    if (!classType) classType = new DataClassType<DataHashTable, FeedArray>("DataHashTable");
}

DataType* DataHashTable::getClassType() {
    if (!classType) init();
    return classType;
}

DataHashTable::DataHashTable(const char* name) : FeedArray(name) { setType(getClassType()); }

DataHashTable::~DataHashTable() { fontis::detail::countPoolBytes(-m_keyBytes); }

const char* DataHashTable::getTypeName() const { return "DataHashTable"; }

// Elements come only from newObject, so a plain resize is ignored.
void DataHashTable::setSize(int) {}

// A key's map entry (with its cached hash) is one allocation of 64 bytes; the
// buckets, the key order and the element list take up to 16 bytes a row each
// while they double.
long long DataHashTable::keyBytes(std::size_t length) { return 64 + 3 * 16 + fontis::detail::heapTextBytes(length); }

FeedObject* DataHashTable::getObject(int i) {
    if (m_keyOrder.empty() || i >= getNumKeys()) return nullptr;
    // A negative index reads the first key.
    if (i < 0) i = 0;
    return getObject(m_keyOrder[static_cast<size_t>(i)]->c_str());
}

FeedObject* DataHashTable::getObject(const char* key) {
    if (!key) return nullptr;
    auto it = m_keys.find(key);
    return it == m_keys.end() ? nullptr : it->second;
}

const char* DataHashTable::getObjectKey(int i) const {
    if (m_keyOrder.empty() || i >= getNumKeys()) return nullptr;
    if (i < 0) i = 0;
    return m_keyOrder[static_cast<size_t>(i)]->c_str();
}

const char* DataHashTable::getKeyOf(const DataField* element) const {
    if (!element || element->getParent() != this) return nullptr;
    const int i = element->getParentInstance();
    // The parent index must still point back at this very element before its key is returned.
    if (i < 0 || i >= getNumKeys() || FeedArray::getObject(i) != element) return nullptr;
    return m_keyOrder[static_cast<size_t>(i)]->c_str();
}

FeedObject* DataHashTable::newObject(const char* key) {
    if (!key) return nullptr;
    // An existing key returns its element, so a key never has two elements.
    if (FeedObject* o = getObject(key)) return o;
    const std::size_t length = std::strlen(key);
    FeedObject* o = growByOne(keyBytes(length));
    // When growByOne refuses, no key is recorded and nothing is counted.
    if (!o) return nullptr;
    const auto filed = m_keys.emplace(std::string(key, length), o).first;
    // m_keyOrder keeps the address of the key stored in m_keys, not a copy.
    m_keyOrder.push_back(&filed->first);
    m_keyBytes += keyBytes(length);
    fontis::detail::countPoolBytes(keyBytes(length));
    return o;
}

bool DataHashTable::setObjectData(const char*, const char*) { return false; }

void DataHashTable::removeChildren() {
    // Keys go with their objects: a key left behind would name a deleted object.
    m_keyOrder.clear();
    m_keys.clear();
    fontis::detail::countPoolBytes(-m_keyBytes);
    m_keyBytes = 0;
    FeedArray::removeChildren();
}

void DataHashTable::getFieldsByRange(const char* range, std::vector<DataField*>* out) {
    if (!range || !out) return;
    std::string_view rest(range);
    while (true) {
        const size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        // Each piece is a key; everything from its last ']' on is cut off and the rest trimmed, so
        // "a, b]" looks up "a" and "b". An unknown key adds a null entry.
        if (size_t close = piece.rfind(']'); close != std::string_view::npos) piece = piece.substr(0, close);
        piece = fontis_text::trimAll(piece);
        out->push_back(getObject(std::string(piece).c_str()));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}
