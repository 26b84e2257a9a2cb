/*
 * A growable array of FeedObject elements, which it holds through reference counts. growByOne is
 * the one place elements are made: it checks the count limit and the pool, creates an element of
 * the array's object type or a plain FeedObject, and links it to the array with its index. Field
 * reads without an index go to element 0, calls with an instance go to that element, and the range
 * forms walk many elements. removeChildren drops the array's references and destroys each element
 * that nobody else still references.
 */
#include "fontis/FeedArray.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/PoolSize.h"
#include "fontis/DataHandler.h"
#include "fontis/DataPrintf.h"
#include "fontis/FeedObject.h"
#include "fontis/Limits.h"
#include "text/RangeText.h"

DataType* FeedArray::classType = nullptr;

void FeedArray::init() {
    if (!classType) classType = new DataClassType<FeedArray, DataNode>("FeedArray");
}

DataType* FeedArray::getClassType() {
    if (!classType) init();
    return classType;
}

FeedArray::FeedArray(const char* name) : DataNode(name) {
    setType(getClassType());
    fontis::detail::countPoolBytes(fontis::detail::kArrayBytes);
}

// Elements still referenced elsewhere stay, detached; the others go with the array.
FeedArray::~FeedArray() {
    // The elements are released before the array's own pool bytes are given back.
    FeedArray::removeChildren();
    fontis::detail::countPoolBytes(-fontis::detail::kArrayBytes);
}

const char* FeedArray::getTypeName() const { return "FeedArray"; }

int FeedArray::getSize() { return static_cast<int>(m_elements.size()); }

FeedObject* FeedArray::getObject(int i) const {
    if (i < 0 || i >= static_cast<int>(m_elements.size())) return nullptr;
    return m_elements[static_cast<size_t>(i)];
}

const char* FeedArray::getObjectTypeName() const { return m_objectType ? m_objectType->getName() : nullptr; }

long long FeedArray::elementCost() const {
    // Without an object type, each element costs one cell.
    return m_objectType ? m_objectType->objectCost(FeedObject::getTypesTable()) : 1;
}

FeedObject* FeedArray::growByOne(long long extraBytes) {
    const int i = getSize();
    // A refusal returns null, and callers such as setSize stop growing there.
    if (i >= fontis::kMaxArrayCount) {
        DataPrintf("FeedArray %s: more than %d elements refused.\n", getName(), fontis::kMaxArrayCount);
        return nullptr;
    }
    // The extra bytes let a caller such as DataHashTable include its own per-element cost in the
    // same pool check.
    const long long bytes = elementCost() * fontis::detail::kCellBytes + extraBytes;
    const std::string what = "element " + std::to_string(i) + " of \"" + getName() + "\"";
    if (!fontis::detail::roomInPool(bytes, what.c_str())) return nullptr;
    FeedObject* e = m_objectType ? m_objectType->createObject() : nullptr;
    if (!e) {
        // snprintf cuts the fallback name to kMaxNameLength; for example it is "Item-#3" when no
        // type is set.
        char name[fontis::kMaxNameLength + 1];
        if (m_objectType)
            std::snprintf(name, sizeof name, "%s-#%d", m_objectType->getName(), i);
        else
            std::snprintf(name, sizeof name, "Item-#%d", i);
        e = new FeedObject(name);
    }
    m_elements.push_back(e);
    // The parent index equals the element's position, which DataHashTable::getKeyOf checks
    // against.
    e->setParent(this, i);
    // This is the reference that removeChildren gives back.
    e->ref(this, this);
    if (m_objectType && e->getObjectType() != m_objectType) e->setObjectType(m_objectType);
    return e;
}

void FeedArray::setSize(int n) {
    // The array only grows here: a smaller n leaves it as it is, and a refusal midway leaves it
    // shorter than n.
    if (n <= getSize()) return;
    if (n > fontis::kMaxArrayCount) {
        DataPrintf("FeedArray %s: size %d refused (at most %d elements).\n", getName(), n, fontis::kMaxArrayCount);
        return;
    }
    while (getSize() < n)
        if (!growByOne()) break;
}

void FeedArray::setObjectType(const char* typeName) {
    if (!typeName) return;
    // Elements are retyped by name only when FeedObject::s_tTypes is set. The array's own type is
    // looked up either way and becomes null for an unknown name.
    if (FeedObject::s_tTypes)
        for (FeedObject* e : m_elements) e->setObjectType(typeName);
    FeedObjectType* t = FeedObject::getObjectTypeByName(typeName);
    // Handlers hear of a change only when the type actually differs.
    if (t != m_objectType) {
        m_objectType = t;
        fireOnTypeChange(typeName);
    }
}

void FeedArray::setObjectType(FeedObjectType* t) {
    if (t == m_objectType) return;
    for (FeedObject* e : m_elements) e->setObjectType(t);
    m_objectType = t;
    fireOnTypeChange(t ? t->getName() : "");
}

void FeedArray::ClearLinks() {
    DataField::ClearLinks();
    for (FeedObject* e : m_elements) e->ClearLinks();
}

void FeedArray::clearData() {
    for (FeedObject* e : m_elements) e->clearData();
}

bool FeedArray::copyData(DataField* src, int srcFrom, int dstFrom, int count) {
    if (!src || !src->isOfType(getClassType())) return false;
    auto* s = static_cast<FeedArray*>(src);
    srcFrom = std::max(srcFrom, 0);
    dstFrom = std::max(dstFrom, 0);
    // Counts are clamped to both sizes but not reduced by the start offsets; positions past either
    // end give null and are skipped. With 5 elements here, 3 in src, srcFrom 1 and count -1, the
    // count is 3, and the third pair, which reads src element 3, is skipped.
    if (count < 0) count = std::min(getSize(), s->getSize());
    count = std::min(count, getSize());
    count = std::min(count, s->getSize());
    for (int j = 0; j < count; ++j) {
        FeedObject* d = getObject(dstFrom + j);
        FeedObject* e = s->getObject(srcFrom + j);
        if (d && e) d->copyData(e, 0, 0, -1);
    }
    return true;
}

DataField* FeedArray::getField(const char* path, int instance, int resolveKey) {
    FeedObject* e = getObject(instance);
    return e ? e->getField(path, instance, resolveKey) : nullptr;
}

void FeedArray::removeChildren() {
    std::vector<FeedObject*> elements;
    // Swapping first leaves m_elements empty before any element is torn down, and the loop runs on
    // the local list.
    elements.swap(m_elements);
    for (FeedObject* e : elements) {
        e->deleteChildren();
        e->unref(this, this);
        e->setParent(nullptr, 0);
        // Only an element no one else references is destroyed; the others live on, detached, with
        // no parent.
        if (e->getRef() == 0) DataField::destroy(e);
    }
}

void FeedArray::deleteChildren() { removeChildren(); }

int FeedArray::getNumFields() {
    FeedObject* e = getObject(0);
    return e ? e->getNumFields() : 0;
}

bool FeedArray::registerHandler(const char* path, DataHandler* h, int instance) {
    FeedObject* e = getObject(instance);
    return e ? e->registerHandler(path, h, 0) : false;
}

bool FeedArray::unregisterHandler(DataHandler* h) {
    DataField* f = h ? h->getField() : nullptr;
    if (!f) return false;
    // The handler is removed from the field it names, through DataField's own version, whichever
    // element that field belongs to; the result is true whenever the handler has a field.
    f->DataField::unregisterHandler(h);
    return true;
}

bool FeedArray::getFieldSize(const char* path, int* n) {
    FeedObject* e = getObject(0);
    return e ? e->getFieldSize(path, n) : false;
}

bool FeedArray::setFieldData(const char*, std::string*) { return false; }
bool FeedArray::setFieldData(const char*, const char*) { return false; }
bool FeedArray::setFieldData(const char*, const char*, int) { return false; }

bool FeedArray::setFieldData(const char* path, std::vector<char*>* values, int from, int to) {
    if (!values || values->empty() || from < 0) return false;
    const int n = getSize();
    const int k = static_cast<int>(values->size());
    // With 5 elements, two values, from 1 and to -1, to becomes 2, and elements 1 and 2 get the
    // two values; with to 4, elements 3 and 4 repeat the last value.
    if (to == -1) to = from + k - 1;
    to = std::min(to, n - 1);
    if (from >= n) return false;
    for (int i = from, j = 0; i <= to; ++i) {
        m_elements[static_cast<size_t>(i)]->setFieldData(path,
                                                         static_cast<const char*>((*values)[static_cast<size_t>(j)]));
        if (j < k - 1) ++j;
    }
    // The array holds no data of its own: a write to its elements is what initialises it.
    setDataInitialized(1);
    // Handlers fire once for the whole range, after all writes.
    fireHandlers(true, from, to);
    return true;
}

bool FeedArray::getFieldData(const char* path, std::string* out) {
    FeedObject* e = getObject(0);
    return e ? e->getFieldData(path, out) : false;
}

bool FeedArray::getFieldData(const char* path, char** out) {
    FeedObject* e = getObject(0);
    return e ? e->getFieldData(path, out) : false;
}

bool FeedArray::getFieldData(const char* path, std::vector<char*>* out, int from, int to) {
    // out must be sized beforehand, since its size limits how many elements are read; entries
    // whose element gives no text keep their old value.
    if (!out || from < 0) return false;
    const int n = getSize();
    const int m = static_cast<int>(out->size());
    int last = to == -1 ? from + m - 1 : to;
    // With 4 elements, out of size 3 and from 2, last is 3, so elements 2 and 3 fill out[0] and
    // out[1] while out[2] is left alone.
    last = std::min(last, from + m - 1);
    last = std::min(last, n - 1);
    if (from >= n) return false;
    for (int i = from; i <= last; ++i) {
        char* text = nullptr;
        if (m_elements[static_cast<size_t>(i)]->getFieldData(path, &text) && text)
            (*out)[static_cast<size_t>(i - from)] = text;
    }
    return true;
}

void FeedArray::getFieldsByRange(const char* range, std::vector<DataField*>* out) {
    if (!range || !out) return;
    const int n = getSize();
    for (const fontis_text::RangePiece& p : fontis_text::parseRange(range)) {
        const long long from = std::max<long long>(p.from, 0);
        // A to below from is raised to from, so "5-2" names element 5 alone; "2-9" on 4 elements
        // gives elements 2 and 3 and one null.
        const long long to = std::max<long long>(p.single ? p.from : p.to, from);
        for (long long i = from; i <= to && i < n; ++i) out->push_back(m_elements[static_cast<size_t>(i)]);
        // Indices past the end name no element: one empty entry stands for all of them,
        // so an outside range cannot make the list grow beyond the array.
        if (to >= n) out->push_back(nullptr);
    }
}
