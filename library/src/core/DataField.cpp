/*
 * A pool field charges its size to a pool-wide byte counter for its lifetime, tells its handlers
 * of changes, and forwards each write to its link targets. BusyScope counts nested work on the
 * field. destroy during that work only sets m_deletePending, and the end of the outermost scope
 * does the delete, so a handler may destroy the field it observes. Notification walks a copy of
 * the handler list and skips handlers that left meanwhile.
 */
#include "fontis/DataField.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "PoolSize.h"
#include "fontis/DataHandler.h"
#include "fontis/Limits.h"

DataType* DataField::classType = nullptr;

namespace {
// The keep-alive handler every field shares; never destroyed, so that no field
// outlives it.
DataHandler* keepAliveHandler() {
    // Created on first use and never deleted, so a field's destructor and unregister calls can
    // still compare against it.
    static DataHandler* const handler = new DataHandler("DUMMY");
    return handler;
}
}  // namespace

void DataField::init() {
    if (!classType) classType = new DataClassType<DataField, DataBaseType>("DataField");
}

DataType* DataField::getClassType() {
    init();
    return classType;
}

// Names are cut to fontis::kMaxNameLength: the charge of any field fits its record.
static_assert(fontis::detail::fieldBytes(fontis::kMaxNameLength) <= UINT16_MAX);

DataField::DataField(const char* name) : DataBaseType(name) {
    setType(getClassType());
    // The charge comes from the stored name, whose length copyName caps, so the static_assert
    // above guarantees it fits in uint16.
    m_poolBytes = static_cast<std::uint16_t>(fontis::detail::fieldBytes(std::strlen(getName())));
    fontis::detail::countPoolBytes(m_poolBytes);
}

DataField::~DataField() {
    // The same amount is taken back that the constructor added.
    fontis::detail::countPoolBytes(-m_poolBytes);
    unregisterAllHandlers();
    removeSourceLink();
    removeAllTargets();
}

DataField::BusyScope::~BusyScope() {
    // The field may be deleted here, so the code that opened the scope must not touch the field
    // after the scope ends.
    if (--m_field->m_busy == 0 && m_field->m_deletePending) delete m_field;
}

void DataField::destroy(DataField* f) {
    if (!f) return;
    // A field in use is only marked; the outermost BusyScope deletes it later.
    if (f->m_busy > 0) {
        f->m_deletePending = true;
        return;
    }
    delete f;
}

const char* DataField::getTypeName() const { return "DataField"; }

void DataField::setSize(int) {}
int DataField::getSize() { return 0; }

DataField* DataField::clone() { return dynamic_cast<DataField*>(getType()->alloc(getName(), 1)); }

// The base setters store nothing; they only pass the value on to link targets.
void DataField::setData(const char* v) { forwardData(v); }
void DataField::setData(const char* v, int i) { forwardData(v, i); }
void DataField::setData(std::string* v, int i) { forwardData(v, i); }
void DataField::setData(std::vector<char*>* values, int from, int to) { forwardData(values, from, to); }
bool DataField::getData(char**, int) { return false; }
std::string* DataField::getData(int) { return nullptr; }
void DataField::getData(std::vector<char*>*, int, int) {}
DataValueList* DataField::getDataVector() { return nullptr; }
void DataField::clearData() {}
bool DataField::copyData(DataField*, int, int, int) { return false; }

// Each target gets the same write before this field stores its own; a snapshot keeps
// the walk safe when a target's handlers change the links. A field never linked has no
// list and costs one test.
void DataField::forwardData(const char* v) {
    if (!m_linkTargets || m_linkTargets->empty()) return;
    BusyScope busy(this);
    // The walk runs over a copy because a target's handlers may change this field's links.
    const std::vector<DataField*> targets = *m_linkTargets;
    for (DataField* t : targets) t->setData(v);
}

void DataField::forwardData(const char* v, int i) {
    if (!m_linkTargets || m_linkTargets->empty()) return;
    BusyScope busy(this);
    const std::vector<DataField*> targets = *m_linkTargets;
    for (DataField* t : targets) t->setData(v, i);
}

void DataField::forwardData(std::string* v, int i) {
    if (!m_linkTargets || m_linkTargets->empty()) return;
    BusyScope busy(this);
    const std::vector<DataField*> targets = *m_linkTargets;
    for (DataField* t : targets) t->setData(v, i);
}

void DataField::forwardData(std::vector<char*>* values, int from, int to) {
    if (!m_linkTargets || m_linkTargets->empty()) return;
    BusyScope busy(this);
    const std::vector<DataField*> targets = *m_linkTargets;
    for (DataField* t : targets) t->setData(values, from, to);
}

void DataField::registerHandler(DataHandler* h) {
    if (!h) return;
    // A handler observes one field, so it is moved off its previous field. The shared keep-alive
    // handler is exempt: it sits on many fields and its field pointer is never set.
    if (h != keepAliveHandler()) {
        DataField* old = h->getField();
        if (old && old != this) old->unregisterHandler(h);  // a handler observes one field
        h->setField(this);
    }
    // Registering a handler that is already present only recounts; it fires nothing.
    if (std::find(m_handlers.begin(), m_handlers.end(), h) != m_handlers.end()) {
        countNotifyOnValueChange();
        return;
    }
    m_handlers.push_back(h);
    countNotifyOnValueChange();
    // A new handler is told the current value at once, for the whole field when the size is 1, or
    // else for 0..size-1. The base getSize of 0 calls fireHandlers(false, 0, -1), which tells
    // 0..max(0, -1), that is 0..0.
    int size = getSize();
    if (size == 1) {
        fireHandlers(false);
    } else {
        fireHandlers(false, 0, size - 1);
    }
}

void DataField::unregisterHandler(DataHandler* h) {
    // remove drops every copy of h. The handler's field pointer is cleared only if it still points
    // here.
    auto end = std::remove(m_handlers.begin(), m_handlers.end(), h);
    if (end != m_handlers.end()) {
        m_handlers.eraseTail(end);
        if (h && h->getField() == this) h->setField(nullptr);
    }
    countNotifyOnValueChange();
}

void DataField::unregisterAllHandlers() {
    while (!m_handlers.empty()) unregisterHandler(m_handlers.front());
    m_countNotifyOnValueChange = 0;
}

DataHandler* DataField::getHandlerByID(int i) const {
    if (i < 0 || i >= getNumHandlers()) return nullptr;
    return m_handlers[static_cast<std::size_t>(i)];
}

DataHandler* DataField::getHandlerByName(const char* name) const {
    if (!name) return nullptr;
    for (DataHandler* h : m_handlers) {
        if (h && std::strcmp(h->getName(), name) == 0) return h;
    }
    return nullptr;
}

int DataField::countNotifyOnValueChange() {
    m_countNotifyOnValueChange = static_cast<int>(std::count_if(
        m_handlers.begin(), m_handlers.end(), [](DataHandler* h) { return h && h->getNotifyOnValueChange(); }));
    return m_countNotifyOnValueChange;
}

template <class Tell>
void DataField::notifyHandlers(Tell tell) {
    // A copy of the list, on the stack when short: handlers may leave or join while told.
    constexpr std::size_t kOnStack = 8;
    DataHandler* onStack[kOnStack];
    std::vector<DataHandler*> onHeap;
    const std::size_t n = m_handlers.size();
    DataHandler** copy = onStack;
    // More than 8 handlers are copied to the heap.
    if (n > kOnStack) {
        onHeap.assign(m_handlers.begin(), m_handlers.end());
        copy = onHeap.data();
    } else {
        std::copy(m_handlers.begin(), m_handlers.end(), onStack);
    }
    DataHandler* const placeholder = keepAliveHandler();
    for (std::size_t i = 0; i < n; ++i) {
        // The walk stops once destroy was requested during a handler.
        if (m_deletePending) break;
        DataHandler* h = copy[i];
        // Only handlers still registered: one may have left (and be gone) meanwhile.
        if (!h || h == placeholder || std::find(m_handlers.begin(), m_handlers.end(), h) == m_handlers.end()) continue;
        tell(h);
    }
}

void DataField::fireHandlers(bool changed) {
    // Nothing fires until m_dataInitialized is set.
    if (!m_dataInitialized) return;
    BusyScope busy(this);
    notifyHandlers([&](DataHandler* h) { h->onChange(*this, changed); });
}

void DataField::fireHandlers(bool changed, int from, int to) {
    if (!m_dataInitialized) return;
    BusyScope busy(this);
    // A field of size 1 gets the whole-field call even when a range is given. last is never below
    // from: (2, 5) tells 2..5, and (5, 2) tells 5..5.
    const bool single = getSize() == 1;
    const int last = std::max(from, to);
    notifyHandlers([&](DataHandler* h) {
        if (single) {
            h->onChange(*this, changed);
        } else {
            h->onChange(*this, changed, from, last);
        }
    });
}

void DataField::fireOnTypeChange(const char* typeName) {
    BusyScope busy(this);
    notifyHandlers([&](DataHandler* h) { h->onTypeChange(*this, typeName); });
}

void DataField::dumpHandlers() {
    std::vector<DataHandler*> snapshot(m_handlers.begin(), m_handlers.end());
    for (DataHandler* h : snapshot) {
        if (h == keepAliveHandler()) {
            // The shared placeholder reports this field as its own.
            std::printf("DataHandler: Name=%s\nDataHandler: fieldname=%s\n", h->getName(), getName());
        } else if (h) {
            h->dump();
        }
    }
}

void DataField::keepAlive() {
    // Any handler named "DUMMY" counts as the keep-alive, so repeated calls register it once.
    if (getHandlerByName("DUMMY")) return;
    registerHandler(keepAliveHandler());
}
