// Run-time class-type records of the pool classes.
//
// Every pool item points at the record of its class. The records form a single-
// inheritance tree mirroring the pool classes:
//
//   DataBaseType
//   └─ DataField
//      ├─ DataValue
//      └─ DataNode
//         ├─ FeedStructure
//         │  ├─ FeedObject
//         │  └─ Fontis
//         └─ FeedArray
//            └─ DataHashTable
//
// Each pool class T keeps its record in a static `classType` and offers static
// `init()` (creates the record once) and `getClassType()` (init() when still null,
// then the record). Always use getClassType(): `classType` is null until first use.
// A class outside this library's core (FeedObject, FeedArray, DataHashTable, Fontis)
// defines its record the same way in its own source, e.g.
//
//   DataType* FeedArray::classType = nullptr;
//   void FeedArray::init() {
//       if (!classType) classType = new DataClassType<FeedArray, DataNode>("FeedArray");
//   }
//
// Code that must recognise such a class without depending on it asks
// DataType::findByName("FeedArray"): null until the class was first used, which is
// right, since no item of it can exist before.
//
// Ids come from DataType::lastId in order of first use (the root record, made while the
// library loads, is 0). Never rely on absolute ids.
#pragma once

class DataBaseType;
class DataField;
class DataValue;
class DataNode;
class FeedStructure;
class FeedObject;
class FeedArray;
class DataHashTable;
class Fontis;

class DataType {
public:
    DataType(DataType* base, const char* name);
    // A copy keeps id, name and base; it is not filed in the registry and takes no id.
    DataType(const DataType& other);
    DataType& operator=(const DataType& other);

    // slot 0
    virtual ~DataType();
    // slot 1: a new, empty item of this record's class named name (99 characters kept);
    // size is accepted and ignored.
    virtual DataBaseType* alloc(const char* name, int size) = 0;

    const char* getName() const { return m_name; }
    void setName(const char* name);  // cut to 19 characters
    int getID() const { return m_id; }
    void setID(int id) { m_id = id; }
    DataType* getBase() const { return m_base; }

    // 1 when other is this record or on its base chain; 0 otherwise (also for null).
    int isDerivedFrom(const DataType* other) const;

    // The first record constructed under this name, or null.
    static DataType* findByName(const char* name);
    // Counts every change of the registry (a record made, destroyed or renamed), so
    // that a remembered findByName answer, found or missed, can tell it still holds.
    static unsigned long registryVersion();

    static int lastId;

private:
    int m_id;
    char m_name[20];
    DataType* m_base;
};

// Record of the root class: no base.
template <class T>
class DataRootClassType : public DataType {
public:
    explicit DataRootClassType(const char* name) : DataType(nullptr, name) {}
    DataRootClassType(const DataRootClassType&) = default;
    DataRootClassType& operator=(const DataRootClassType&) = default;
    DataBaseType* alloc(const char* name, int /*size*/) override { return new T(name); }
};

// Record of class T whose base class is B; B's record is created first when missing.
template <class T, class B>
class DataClassType : public DataType {
public:
    explicit DataClassType(const char* name) : DataType(B::getClassType(), name) {}
    DataClassType(const DataClassType&) = default;
    DataClassType& operator=(const DataClassType&) = default;
    DataBaseType* alloc(const char* name, int /*size*/) override { return new T(name); }
};
