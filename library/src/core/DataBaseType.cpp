/*
 * Base record of every pool item. It holds a name capped at kMaxNameLength, a class record used
 * for type tests, and a reference count that rises either directly or once per owner through the
 * referrer set. The class record is made by init at load time, and again on demand if absent.
 */
#include "fontis/DataBaseType.h"

#include <cstring>
#include <iomanip>
#include <ostream>

#include "fontis/DataField.h"
#include "fontis/Limits.h"

namespace {
void copyName(std::string& dst, const char* src) {
    if (!src) src = "";
    // strnlen stops at the limit even without a terminator; a null name becomes empty.
    dst.assign(src, ::strnlen(src, fontis::kMaxNameLength));
}

// The root record exists from the moment the library is loaded (id 0 when nothing
// else made a record first).
const bool g_rootReady = (DataBaseType::init(), true);
}  // namespace

DataType* DataBaseType::classType = nullptr;
int DataBaseType::indentation = 0;

void DataBaseType::init() {
    if (!classType) classType = new DataRootClassType<DataBaseType>("DataBaseType");
}

DataType* DataBaseType::getClassType() {
    init();
    return classType;
}

DataBaseType::DataBaseType(const char* name) : m_type(getClassType()) { copyName(m_name, name); }

DataBaseType::DataBaseType(const DataBaseType& other)
    : m_type(other.m_type), m_name(other.m_name), m_referrers(other.m_referrers), m_refCount(other.m_refCount) {}

DataBaseType& DataBaseType::operator=(const DataBaseType& other) {
    if (this == &other) return *this;
    m_type = other.m_type;
    m_name = other.m_name;
    m_refCount = other.m_refCount;
    m_referrers = other.m_referrers;
    return *this;
}

DataBaseType::~DataBaseType() = default;

const char* DataBaseType::getTypeName() const { return "DataBaseType"; }
void DataBaseType::dump(std::ostream&, int, int, int) {}
void DataBaseType::dumpXML(std::ostream&) {}

void DataBaseType::setName(const char* name) { copyName(m_name, name); }

// An item without a class record is of no type.
int DataBaseType::isOfType(const DataType* t) const { return m_type ? m_type->isDerivedFrom(t) : 0; }
int DataBaseType::isExactType(const DataType* t) const { return m_type == t ? 1 : 0; }

int DataBaseType::ref() { return ++m_refCount; }

int DataBaseType::unref() {
    // The count never drops below zero: unref at 0 returns 0.
    if (m_refCount >= 1) --m_refCount;
    return m_refCount;
}

int DataBaseType::ref(void* owner, DataField* field) {
    // The count rises only when insert reports a new owner, so the same owner referring twice
    // counts once.
    if (m_referrers.insert(owner, field)) ++m_refCount;
    return m_refCount;
}

int DataBaseType::unref(void* owner, DataField* /*field*/) {
    if (m_referrers.erase(owner) && m_refCount >= 1) --m_refCount;
    return m_refCount;
}

void DataBaseType::indent(std::ostream& stream) {
    // setw pads the empty string with that many tabs; a negative indentation counts as zero.
    stream << std::setfill('\t') << std::setw(indentation > 0 ? indentation : 0) << "";
}

std::ostream& operator<<(std::ostream& stream, DataField& field) {
    field.dump(stream, -1, -1, 1);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, DataField* field) {
    if (field) field->dump(stream, -1, -1, 1);
    return stream;
}
