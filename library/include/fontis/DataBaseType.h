// Root of every pool item: name, reference count with its referrers, dump indentation.
#pragma once

#include <iosfwd>
#include <string>

#include "fontis/DataType.h"
#include "fontis/Referrers.h"

class DataBaseType {
public:
    explicit DataBaseType(const char* name);
    // Copies every member, the referrer map included.
    DataBaseType(const DataBaseType& other);
    DataBaseType& operator=(const DataBaseType& other);

    // Virtual operations in slot order.
    virtual const char* getTypeName() const;                                  // 0
    virtual void dump(std::ostream& stream, int from, int to, int withName);  // 1
    virtual void dumpXML(std::ostream& stream);                               // 2
    // Virtual so that items made by DataType::alloc can be deleted through this type.
    virtual ~DataBaseType();

    const char* getName() const { return m_name.c_str(); }
    void setName(const char* name);  // cut to 99 characters

    DataType* getType() const { return m_type; }
    void setType(DataType* t) { m_type = t; }
    int isOfType(const DataType* t) const;     // class record derives from t
    int isExactType(const DataType* t) const;  // class record is t

    // Plain count: ref() increments; unref() decrements when at least 1. Both return it.
    int ref();
    int unref();
    // Counted per owner: a second ref by the same owner changes nothing; unref of an
    // unknown owner changes nothing (field is not compared). Both return the count.
    int ref(void* owner, DataField* field);
    int unref(void* owner, DataField* field);
    int getRef() const { return m_refCount; }
    void clearRef() { m_refCount = 0; }  // the referrer map is left as it is
    const Referrers& getReferrers() const { return m_referrers; }

    // Dump indentation depth shared by all dumps.
    static int indentation;
    static void indent(std::ostream& stream);  // writes `indentation` tabs
    static void setIndent(int depth) { indentation = depth; }
    static int getIndent() { return indentation; }
    static int incrIndent() { return ++indentation; }
    static int decrIndent() { return --indentation; }

    static DataType* classType;
    static void init();
    static DataType* getClassType();

private:
    DataType* m_type;
    // Held at its own length (at most 99 characters): most names are short.
    std::string m_name;
    Referrers m_referrers;
    int m_refCount = 0;
};

// Both write field.dump(stream, -1, -1, 1); a null pointer writes nothing.
std::ostream& operator<<(std::ostream& stream, DataField& field);
std::ostream& operator<<(std::ostream& stream, DataField* field);
