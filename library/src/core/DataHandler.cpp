/*
 * Holds a handler's settings: a name and a conversion-table name in fixed 100-byte buffers, an
 * offset and flags, plus the field it is registered on, which the destructor unregisters it from.
 * The onChange and onTypeChange hooks do nothing here, and getFieldType gives the value type a
 * structure creates when the handler is registered on a path that names nothing yet.
 */
#include "fontis/DataHandler.h"

#include <cstdio>
#include <cstring>

#include "fontis/DataField.h"
#include "fontis/DataValue.h"

namespace {
// Null reads as empty; longer names are cut at 99 bytes and always terminated.
void copyName(char (&dst)[100], const char* src) {
    std::strncpy(dst, src ? src : "", sizeof dst - 1);
    dst[sizeof dst - 1] = '\0';
}
}  // namespace

DataHandler::DataHandler() {
    m_name[0] = '\0';
    m_convTableName[0] = '\0';
}

DataHandler::DataHandler(const char* name) : DataHandler() { copyName(m_name, name); }

DataHandler::DataHandler(const DataHandler& other) : DataHandler() { *this = other; }

// Copies the settings only; m_field is not assigned, so the field binding is not carried over.
DataHandler& DataHandler::operator=(const DataHandler& other) {
    if (this == &other) return *this;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    m_offset = other.m_offset;
    m_notifyOnValueChange = other.m_notifyOnValueChange;
    m_useConvTable = other.m_useConvTable;
    std::memcpy(m_convTableName, other.m_convTableName, sizeof m_convTableName);
    m_hasFired = other.m_hasFired;
    return *this;
}

DataHandler::~DataHandler() {
    if (m_field) m_field->unregisterHandler(this);
}

void DataHandler::dump() {
    std::printf("DataHandler: Name=%s\n", m_name);
    if (m_field) std::printf("DataHandler: fieldname=%s\n", m_field->getName());
}

void DataHandler::onChange(DataField&, bool) {}
void DataHandler::onChange(DataField&, bool, int, int) {}
void DataHandler::onTypeChange(DataField&, const char*) {}
DataType* DataHandler::getFieldType() { return DataValue::getClassType(); }

void DataHandler::setName(const char* name) { copyName(m_name, name); }

// Null keeps the old name, unlike setName, which empties it.
void DataHandler::setConvTableName(const char* name) {
    if (name) copyName(m_convTableName, name);
}
