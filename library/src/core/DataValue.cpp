#include "fontis/DataValue.h"

#include <algorithm>

#include "PoolSize.h"
#include "Report.h"
#include "fontis/Limits.h"

DataType* DataValue::classType = nullptr;

void DataValue::init() {
    if (!classType) classType = new DataClassType<DataValue, DataField>("DataValue");
}

DataType* DataValue::getClassType() {
    init();
    return classType;
}

DataValue::DataValue(const char* name) : DataField(name), m_values(1, std::string(" ")) { setType(getClassType()); }

DataValue::DataValue(const char* name, std::string* value)
    : DataField(name), m_values(1, value ? *value : std::string()) {
    setType(getClassType());
    setDataInitialized(1);
}

// Each element past the first is a cell of its own.
DataValue::~DataValue() { fontis::detail::countPoolBytes((1 - getSize()) * fontis::detail::kCellBytes); }

const char* DataValue::getTypeName() const { return "DataValue"; }

void DataValue::setSize(int n) {
    if (n > fontis::kMaxValueElements) {
        fontis::detail::report("value \"%s\": %d elements refused (at most %d)", getName(), n,
                               fontis::kMaxValueElements);
        return;
    }
    if (n <= getSize()) return;
    const std::string what = "value \"" + std::string(getName()) + "\" growing to " + std::to_string(n) + " elements";
    const long long added = (n - getSize()) * fontis::detail::kCellBytes;
    if (!fontis::detail::roomInPool(added, what.c_str())) return;
    fontis::detail::countPoolBytes(added);
    m_values.resize(static_cast<std::size_t>(n));
}

int DataValue::getSize() { return static_cast<int>(m_values.size()); }

DataField* DataValue::clone() {
    DataValue* copy = dynamic_cast<DataValue*>(getType()->alloc(getName(), 1));
    if (!copy) return nullptr;
    copy->m_values = m_values;
    fontis::detail::countPoolBytes((copy->getSize() - 1) * fontis::detail::kCellBytes);
    copy->setDataInitialized(getDataInitialized());
    return copy;
}

// Stores v at i and folds "did it differ" into changed when some handler wants real
// changes only.
void DataValue::storeAt(int i, const char* v, bool& changed) {
    std::string& element = m_values[static_cast<std::size_t>(i)];
    if (getCountNotifyOnValueChange() > 0 && element != v) changed = true;
    element = v;
}

void DataValue::setData(const char* v) {
    BusyScope busy(this);
    if (!v) v = "";
    forwardData(v);
    setDataInitialized(1);
    bool changed = getCountNotifyOnValueChange() == 0;
    storeAt(0, v, changed);
    fireHandlers(changed);
}

void DataValue::setData(const char* v, int i) {
    BusyScope busy(this);
    if (!v) v = "";
    forwardData(v, i);
    if (i < 0 || i >= getSize()) return;
    setDataInitialized(1);
    bool changed = getCountNotifyOnValueChange() == 0;
    storeAt(i, v, changed);
    fireHandlers(changed, i, 0);
}

void DataValue::setData(std::string* v, int i) {
    BusyScope busy(this);
    forwardData(v, i);
    if (i < 0 || i >= getSize()) return;
    setDataInitialized(1);
    bool changed = getCountNotifyOnValueChange() == 0;
    storeAt(i, v ? v->c_str() : "", changed);
    fireHandlers(changed, i, 0);
}

void DataValue::setData(std::vector<char*>* values, int from, int to) {
    BusyScope busy(this);
    forwardData(values, from, to);
    if (!values || values->empty()) return;
    setDataInitialized(1);
    const long long n = getSize();
    const long long k = static_cast<long long>(values->size());
    long long last = to == -1 ? static_cast<long long>(from) + k - 1 : to;
    if (from < 0 || from >= n) return;
    if (last >= n) last = n - 1;
    bool changed = getCountNotifyOnValueChange() == 0;
    if (from > last) {
        fireHandlers(changed, from, static_cast<int>(last));
        return;
    }
    for (long long i = from; i <= last; ++i) {
        const char* v = (*values)[static_cast<std::size_t>(std::min(i - from, k - 1))];
        storeAt(static_cast<int>(i), v ? v : "", changed);
    }
    fireHandlers(changed, from, static_cast<int>(last));
}

bool DataValue::getData(char** out, int i) {
    if (!out || i < 0 || i >= getSize()) return false;
    *out = m_values[static_cast<std::size_t>(i)].data();
    return true;
}

std::string* DataValue::getData(int i) {
    if (i < 0 || i >= getSize()) return nullptr;
    return &m_values[static_cast<std::size_t>(i)];
}

void DataValue::getData(std::vector<char*>* out, int from, int to) {
    if (!out) return;
    out->clear();
    const int n = getSize();
    const int last = to == -1 ? n - 1 : std::min(to, n - 1);
    for (int i = std::max(from, 0); i <= last; ++i) out->push_back(m_values[static_cast<std::size_t>(i)].data());
}

DataValueList* DataValue::getDataVector() { return &m_values; }

void DataValue::clearData() {
    BusyScope busy(this);
    if (getSize() == 1) {
        setData("");
        return;
    }
    for (int i = 0; i < getSize(); ++i) setData("", i);
}

bool DataValue::copyData(DataField* src, int srcFrom, int dstFrom, int count) {
    if (!src || !src->isOfType(getClassType())) return false;
    BusyScope busy(this);
    DataValueList* source = src->getDataVector();
    if (!source) return false;
    const long long n = getSize();
    const long long m = static_cast<long long>(source->size());
    const long long from = std::max(srcFrom, 0);
    const long long at = std::max(dstFrom, 0);
    long long c = count < 0 ? std::min(n, m) : std::min<long long>(count, std::min(n, m));
    c = std::min(c, m - from);
    c = std::min(c, n - at);
    // Nothing left to copy: nothing is written, marked or announced.
    if (c <= 0) return true;
    // Copy through a snapshot: source and destination may be the same field.
    std::vector<std::string> pieces(source->begin() + from, source->begin() + from + c);
    bool changed = false;
    for (long long j = 0; j < c; ++j) {
        std::string& element = m_values[static_cast<std::size_t>(at + j)];
        if (element != pieces[static_cast<std::size_t>(j)]) changed = true;
        element = std::move(pieces[static_cast<std::size_t>(j)]);
    }
    setDataInitialized(1);
    fireHandlers(changed, static_cast<int>(at), static_cast<int>(at + c - 1));
    return true;
}
