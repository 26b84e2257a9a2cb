/*
 * A field holding a list of text elements whose memory is charged to a shared pool: each change in
 * held bytes is reported through countPoolBytes, and growth is first checked against the pool's
 * room. Each setter runs under BusyScope and calls forwardData with its raw arguments before its
 * own checks. It then stores through storeAt and storeText, marks the value initialized and fires
 * the handlers. The changed flag passed to handlers stays true unless some handler asks for real
 * changes only; then it tells whether any stored text differed.
 */
#include "fontis/DataValue.h"

#include <algorithm>
#include <string_view>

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

// A new value holds one element, a single space, and is not marked initialized here.
DataValue::DataValue(const char* name) : DataField(name), m_values(1, std::string(" ")) { setType(getClassType()); }

DataValue::DataValue(const char* name, std::string* value)
    : DataField(name), m_values(1, value ? *value : std::string()) {
    setType(getClassType());
    setDataInitialized(1);
    fontis::detail::countPoolBytes(heldBytes());
}

DataValue::~DataValue() { fontis::detail::countPoolBytes(-heldBytes()); }

// Each element past the first is a cell of its own, and each text its block.
long long DataValue::heldBytes() const {
    // For 3 elements: 2 cells, plus the text block of each of the three.
    long long bytes = (static_cast<long long>(m_values.size()) - 1) * fontis::detail::kCellBytes;
    for (const std::string& text : m_values) bytes += fontis::detail::textBytes(text);
    return bytes;
}

const char* DataValue::getTypeName() const { return "DataValue"; }

// Only grows: an n at or below the current size leaves the list alone, a count over
// kMaxValueElements is reported and refused, and growth is refused when the pool has no room.
// Going from 2 to 5 elements charges 3 cells.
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
    // Only the change from what the fresh copy already held is charged.
    const long long before = copy->heldBytes();
    copy->m_values = m_values;
    fontis::detail::countPoolBytes(copy->heldBytes() - before);
    copy->setDataInitialized(getDataInitialized());
    return copy;
}

namespace {

// Whether a text of `length` bytes is written into the element's own block: it fits
// there, and the block is not more than twice the one the text needs (a long text
// written over with a short one gives its block back).
bool keepsBlock(const std::string& element, std::size_t length) {
    const std::size_t room = element.capacity();
    if (length > room) return false;
    const long long block = fontis::detail::heapTextBytes(room);
    return block == 0 || 2 * fontis::detail::heapTextBytes(length) >= block;
}

}  // namespace

bool DataValue::storeText(std::string& element, std::string_view text) {
    if (keepsBlock(element, text.size())) {
        element.assign(text.data(), text.size());
        return true;
    }
    return storeInNewBlock(element, text);
}

// The text in a block of its own size (none when it fits in the string), the old
// block given back; refused when the pools have no room for the difference.
bool DataValue::storeInNewBlock(std::string& element, std::string_view text) {
    const long long before = fontis::detail::textBytes(element);
    const long long added = fontis::detail::heapTextBytes(text.size()) - before;
    // Shrinking is never refused; roomInPool is consulted only when fitsInPool says the growth
    // does not fit.
    if (added > 0 && !fontis::detail::fitsInPool(added)) {
        const std::string what =
            "text of " + std::to_string(text.size()) + " bytes for value \"" + std::string(getName()) + "\"";
        if (!fontis::detail::roomInPool(added, what.c_str())) return false;
    }
    // Building a fresh string and swapping it in gives the element a block sized to the text; the
    // old block is freed when fresh goes out of scope.
    std::string fresh(text);
    element.swap(fresh);
    fontis::detail::countPoolBytes(fontis::detail::textBytes(element) - before);
    return true;
}

// Stores v at i and folds "did it differ" into changed when some handler wants real
// changes only; false, the old text kept, when the pools have no room for it.
bool DataValue::storeAt(int i, const char* v, bool& changed) {
    std::string& element = m_values[static_cast<std::size_t>(i)];
    const std::string_view text(v);
    // Compared only when a handler wants real changes, and before the store overwrites the old
    // text.
    const bool differs = getCountNotifyOnValueChange() > 0 && element != text;
    if (!storeText(element, text)) return false;
    changed = changed || differs;
    return true;
}

void DataValue::setData(const char* v) {
    BusyScope busy(this);
    if (!v) v = "";
    forwardData(v);
    // True when no handler asks for real changes only; otherwise storeAt sets it from the
    // comparison.
    bool changed = getCountNotifyOnValueChange() == 0;
    if (!storeAt(0, v, changed)) return;
    setDataInitialized(1);
    fireHandlers(changed);
}

void DataValue::setData(const char* v, int i) {
    BusyScope busy(this);
    if (!v) v = "";
    // Forwarded before the range check, so forwardData also sees an index that this value itself
    // rejects.
    forwardData(v, i);
    if (i < 0 || i >= getSize()) return;
    bool changed = getCountNotifyOnValueChange() == 0;
    if (!storeAt(i, v, changed)) return;
    setDataInitialized(1);
    fireHandlers(changed, i, 0);
}

void DataValue::setData(std::string* v, int i) {
    BusyScope busy(this);
    forwardData(v, i);
    if (i < 0 || i >= getSize()) return;
    bool changed = getCountNotifyOnValueChange() == 0;
    if (!storeAt(i, v ? v->c_str() : "", changed)) return;
    setDataInitialized(1);
    fireHandlers(changed, i, 0);
}

void DataValue::setData(std::vector<char*>* values, int from, int to) {
    BusyScope busy(this);
    forwardData(values, from, to);
    if (!values || values->empty()) return;
    // Marked initialized before the range checks, so even a rejected range sets the flag.
    setDataInitialized(1);
    const long long n = getSize();
    const long long k = static_cast<long long>(values->size());
    // A to of -1 means one element per value, starting at from. With size 5, from 3 and four
    // values, last is 6, clipped to 4, so indices 3 and 4 take values 0 and 1. When the range is
    // longer than the list, the last value fills the rest.
    long long last = to == -1 ? static_cast<long long>(from) + k - 1 : to;
    if (from < 0 || from >= n) return;
    if (last >= n) last = n - 1;
    bool changed = getCountNotifyOnValueChange() == 0;
    // When to is below from, nothing is stored, but the handlers still fire with that range.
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
    // A negative from starts at 0, and a to past the end stops at the last element; an empty range
    // leaves out empty.
    const int last = to == -1 ? n - 1 : std::min(to, n - 1);
    for (int i = std::max(from, 0); i <= last; ++i) out->push_back(m_values[static_cast<std::size_t>(i)].data());
}

DataValueList* DataValue::getDataVector() { return &m_values; }

void DataValue::clearData() {
    BusyScope busy(this);
    // A single element is cleared through the unindexed setter, which fires without an index;
    // longer values are cleared, and fire, one element at a time.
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
    // The count is clipped by both sizes and both start points. With size 4, source 6, srcFrom 2,
    // dstFrom 1 and count -1: min(4,6)=4, then 6-2=4, then 4-1=3, so source elements 2..4 go to
    // 1..3.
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
        const std::string& piece = pieces[static_cast<std::size_t>(j)];
        // Unlike storeAt, the texts are always compared here, and forwardData is not called.
        const bool differs = element != piece;
        if (storeText(element, piece)) changed = changed || differs;
    }
    setDataInitialized(1);
    fireHandlers(changed, static_cast<int>(at), static_cast<int>(at + c - 1));
    return true;
}
