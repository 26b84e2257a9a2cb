// Observer of one pool field.
//
// A field keeps a list of DataHandler pointers and calls their virtual operations when
// its value changes (see DataField). The handler does not own the field and the field
// does not own its handlers.
#pragma once

#include "fontis/DataType.h"

class DataHandler {
public:
    DataHandler();
    explicit DataHandler(const char* name);  // name cut to 99 characters
    // Copies name, offset, flags, conversion table name and the fired flag; the copy is
    // on no field (a field's handler list alone says who observes it).
    DataHandler(const DataHandler& other);
    DataHandler& operator=(const DataHandler& other);

    // Virtual operations in slot order.
    // 0: prints "DataHandler: Name=<name>" and, on a field, "DataHandler: fieldname=<name>"
    //    to standard output.
    virtual void dump();
    // 1: a one-element field changed.
    virtual void onChange(DataField& field, bool changed);
    // 2: elements from..to of a multi-element field changed.
    virtual void onChange(DataField& field, bool changed, int from, int to);
    // 3: the object type of the field changed.
    virtual void onTypeChange(DataField& field, const char* typeName);
    // 4: class record of the field to create when registration finds none
    //    (DataValue's here).
    virtual DataType* getFieldType();
    // Virtual so that derived handlers can be deleted through this type. Unregisters
    // from the field when on one.
    virtual ~DataHandler();

    const char* getName() const { return m_name; }
    void setName(const char* name);  // cut to 99 characters
    int getOffset() const { return m_offset; }
    void setOffset(int offset) { m_offset = offset; }
    int getNotifyOnValueChange() const { return m_notifyOnValueChange; }
    void setNotifyOnValueChange(int on) { m_notifyOnValueChange = on; }
    int getUseConvTable() const { return m_useConvTable; }
    void setUseConvTable(int on) { m_useConvTable = on; }
    const char* getConvTableName() const { return m_convTableName; }
    void setConvTableName(const char* name);  // cut to 99 characters; null does nothing
    bool getHasFired() const { return m_hasFired; }
    void setHasFired(bool fired) { m_hasFired = fired; }
    DataField* getField() const { return m_field; }

protected:
    // Set and cleared by DataField::registerHandler / unregisterHandler.
    void setField(DataField* field) { m_field = field; }
    friend class DataField;

private:
    char m_name[100];
    int m_offset = 0;
    DataField* m_field = nullptr;
    int m_notifyOnValueChange = 0;
    int m_useConvTable = 0;
    char m_convTableName[100];
    bool m_hasFired = false;
};
