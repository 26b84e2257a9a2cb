// A growing list of objects of one object type, addressed by element index.
//
// Element i is a FeedObject whose parent is the array and whose parent instance is i;
// the array holds one reference on each. Arrays only grow (setSize, and newObject for
// keyed tables) and lose their elements only all at once (removeChildren).
#pragma once

#include <iosfwd>
#include <vector>

#include "fontis/DataNode.h"

class FeedObject;
class FeedObjectType;

class FeedArray : public DataNode {
public:
    explicit FeedArray(const char* name);
    // Deletes the elements as removeChildren does (those still referenced elsewhere are
    // kept, detached).
    ~FeedArray() override;

    using DataNode::dump;
    using DataNode::getData;
    using DataNode::registerHandler;
    using DataNode::setData;

    const char* getTypeName() const override;                                  // 0
    void dump(std::ostream& stream, int from, int to, int withName) override;  // 1
    void dumpXML(std::ostream& stream) override;                               // 2
    void ClearLinks() override;                                                // 3
    // 5: grows to n elements (refused above fontis::kMaxArrayCount); never shrinks.
    void setSize(int n) override;
    int getSize() override;                                                       // 6
    void parse(char* range, char* data) override;                                 // 8
    void clearData() override;                                                    // 17
    bool copyData(DataField* src, int srcFrom, int dstFrom, int count) override;  // 18
    // 21: element `instance`'s getField; null outside 0..size-1.
    DataField* getField(const char* path, int instance, int resolveKey) override;
    // 23: deletes the elements (those still referenced elsewhere are kept, detached).
    void removeChildren() override;
    // 24: as removeChildren, so an array emptied before deletion leaves nothing behind.
    void deleteChildren() override;
    int getNumFields() override;                                                    // 25
    bool registerHandler(const char* path, DataHandler* h, int instance) override;  // 30
    bool unregisterHandler(DataHandler* h) override;                                // 31
    bool getFieldSize(const char* path, int* n) override;                           // 33
    // 34 to 36: an element object holds no value of its own, so one value cannot be
    // written to it: these answer false and change nothing.
    bool setFieldData(const char* path, std::string* v) override;
    bool setFieldData(const char* path, const char* v) override;
    bool setFieldData(const char* path, const char* v, int i) override;
    // 37: the named field of elements from..to gets the values (the last repeats).
    bool setFieldData(const char* path, std::vector<char*>* values, int from, int to) override;
    bool getFieldData(const char* path, std::string* out) override;                           // 38
    bool getFieldData(const char* path, char** out) override;                                 // 39
    bool getFieldData(const char* path, std::vector<char*>* out, int from, int to) override;  // 40
    // 43: elements by index; indices at or beyond the size append one empty entry per
    // range piece (a range never makes more entries than the array has elements + pieces).
    void getFieldsByRange(const char* range, std::vector<DataField*>* out) override;

    // Element i, null outside 0..size-1.
    FeedObject* getObject(int i) const;
    FeedObjectType* getObjectType() const { return m_objectType; }
    // What one more element holds (values and objects, as fontis::kMaxTypeSize counts).
    long long elementCost() const;
    const char* getObjectTypeName() const;  // null when untyped

    void setObjectType(const char* typeName);
    void setObjectType(FeedObjectType* t);

    static DataType* classType;
    static void init();
    static DataType* getClassType();

protected:
    // Appends one element made by the element-growth rule; null when refused (the
    // pools must have room for it and `extraBytes` that its filing takes besides).
    FeedObject* growByOne(long long extraBytes = 0);
    const std::vector<FeedObject*>& elements() const { return m_elements; }

private:
    std::vector<FeedObject*> m_elements;
    FeedObjectType* m_objectType = nullptr;
};
