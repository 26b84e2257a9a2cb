// An array whose objects are also filed under text keys, in insertion order. An
// assignment to a key the table lacks (tbl[k]={{...}}) files a new object under it,
// as newObject does.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "fontis/FeedArray.h"

class DataHashTable : public FeedArray {
public:
    explicit DataHashTable(const char* name);
    ~DataHashTable() override;

    using FeedArray::dump;

    const char* getTypeName() const override;                                  // 0
    void dump(std::ostream& stream, int from, int to, int withName) override;  // 1: dumpKeys(stream, null, 1)
    void setSize(int n) override;                                              // 5: nothing
    // 8: the objects of the keys in the range; a key without one gets a new object.
    void parse(char* range, char* data) override;
    // 23: deletes the elements and forgets their keys.
    void removeChildren() override;
    void getFieldsByRange(const char* range, std::vector<DataField*>* out) override;  // 43: by key

    // 50: the object at key position i (a negative i gives the first); null when none.
    virtual FeedObject* getObject(int i);
    // 51: the object filed under exactly key; never creates.
    virtual FeedObject* getObject(const char* key);

    // The object under key, made (one new element) and filed when absent; null when
    // the pools have no room for the row and its key.
    FeedObject* newObject(const char* key);
    const char* getObjectKey(int i) const;
    int getNumKeys() const { return static_cast<int>(m_keyOrder.size()); }
    // The key under which element is filed, or null.
    const char* getKeyOf(const DataField* element) const;
    // What the pools take for a row's filing under a key of `length` bytes, besides
    // the row's object: the key, its place in the key map and in both orders.
    static long long keyBytes(std::size_t length);
    // An object holds no value of its own: always false, nothing changed.
    bool setObjectData(const char* text, const char* key);

    // The objects of the given ","-separated keys (all keys when null).
    void dumpKeys(std::ostream& stream, const char* keys, int withName);

    static DataType* classType;
    static void init();
    static DataType* getClassType();

private:
    // The object a statement gives the key the table lacks, made within the bounds
    // (elements of an array, the command text's budget, the pools' size); null when
    // none is made, with `whyNone` the reason the statement is reported with (a
    // refusal by the bounds is said on the console too, once while it holds).
    FeedObject* newObjectOfStatement(const std::string& key, std::string& whyNone);

    // The size the table had when it last said that it makes no more objects: said
    // once while it stays so.
    int m_refusalSaidAt = -1;
    // Each key is held once, by the map; the order points at the map's keys, which stay
    // where they are while the map grows. Key i names element i: rows are made only
    // by newObject, which files the element it appends.
    std::unordered_map<std::string, FeedObject*> m_keys;
    std::vector<const std::string*> m_keyOrder;
    // What the keys were charged, given back when they go.
    long long m_keyBytes = 0;
};
