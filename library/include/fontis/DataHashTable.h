// An array whose objects are also filed under text keys, in insertion order.
#pragma once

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
    void parse(char* range, char* data) override;                              // 8: keys in the range
    // 23: deletes the elements and forgets their keys.
    void removeChildren() override;
    void getFieldsByRange(const char* range, std::vector<DataField*>* out) override;  // 43: by key

    // 50: the object at key position i (a negative i gives the first); null when none.
    virtual FeedObject* getObject(int i);
    // 51: the object filed under exactly key; never creates.
    virtual FeedObject* getObject(const char* key);

    // The object under key, made (one new element) and filed when absent.
    FeedObject* newObject(const char* key);
    const char* getObjectKey(int i) const;
    int getNumKeys() const { return static_cast<int>(m_keyOrder.size()); }
    // The key under which element is filed, or null.
    const char* getKeyOf(const DataField* element) const;
    // An object holds no value of its own: always false, nothing changed.
    bool setObjectData(const char* text, const char* key);

    // The objects of the given ","-separated keys (all keys when null).
    void dumpKeys(std::ostream& stream, const char* keys, int withName);

    static DataType* classType;
    static void init();
    static DataType* getClassType();

private:
    std::vector<std::string> m_keyOrder;
    std::unordered_map<std::string, FeedObject*> m_keys;
};
