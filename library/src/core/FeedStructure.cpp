/*
 * A node that files its children by name in m_children, one child per name, and builds a
 * ChildIndex for lookups once the count reaches ChildIndex::kFromChildren. fileChild and
 * removeField keep the index in step; bulk removal drops it, and the next filing rebuilds it if
 * the map is still large enough. Walks that call into children (ClearLinks, clearData, copyData)
 * go over a snapshot and skip entries that are no longer filed. The setters, the size helpers and
 * the range getter at the end report only whether getField found the path.
 */
#include "fontis/FeedStructure.h"

#include "core/ChildIndex.h"

#include <iostream>
#include <utility>

DataType* FeedStructure::classType = nullptr;

void FeedStructure::init() {
    if (!classType) classType = new DataClassType<FeedStructure, DataNode>("FeedStructure");
}

DataType* FeedStructure::getClassType() {
    init();
    return classType;
}

namespace {
// Children to visit, taken before the walk: a handler told during the walk may file or
// drop children. Each entry is visited only while it is still filed here.
std::vector<std::pair<std::string, DataField*>> snapshotOf(const FeedStructure::ChildMap& children) {
    return {children.begin(), children.end()};
}
}  // namespace

FeedStructure::FeedStructure(const char* name) : DataNode(name) { setType(getClassType()); }
FeedStructure::~FeedStructure() = default;

bool FeedStructure::fileChild(DataField* f) {
    // A name already filed is refused, and the map is left unchanged.
    auto [it, filed] = m_children.emplace(f->getName(), f);
    if (!filed) return false;
    // Once built, the index receives each new entry; below the threshold, lookups use the map
    // alone.
    if (m_index)
        m_index->insert(&*it);
    else if (m_children.size() >= ChildIndex::kFromChildren)
        m_index = std::make_unique<ChildIndex>(m_children);
    return true;
}

void FeedStructure::forgetIndex() { m_index.reset(); }

const char* FeedStructure::getTypeName() const { return "FeedStructure"; }
int FeedStructure::getSize() { return 1; }
bool FeedStructure::getData(char**, int) { return false; }

DataField* FeedStructure::findChild(const char* name) const {
    return name ? findChild(std::string_view(name)) : nullptr;
}

DataField* FeedStructure::findChild(std::string_view name) const {
    if (m_index) return m_index->find(name);
    // A few children (an object's members, most often) are quicker to look at in turn.
    constexpr std::size_t kInTurn = 4;
    if (m_children.size() <= kInTurn) {
        for (const auto& [childName, child] : m_children)
            if (sameName(childName, name)) return child;
        return nullptr;
    }
    auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second;
}

void FeedStructure::ClearLinks() {
    DataField::ClearLinks();
    for (auto& [name, child] : snapshotOf(m_children)) {
        // A child dropped or re-filed by an earlier child's ClearLinks is skipped.
        if (findChild(name.c_str()) == child) child->ClearLinks();
    }
}

DataField* FeedStructure::clone() {
    // If alloc does not produce a node, the object is deleted and no clone is returned. A cloned
    // child that the copy refuses to file is destroyed, and children that fail to clone are left
    // out.
    DataBaseType* made = getType()->alloc(getName(), 1);
    auto* copy = dynamic_cast<DataNode*>(made);
    if (!copy) {
        delete made;
        return nullptr;
    }
    for (auto& [name, child] : m_children) {
        DataField* c = child->clone();
        if (c && !copy->addField(c, -1)) DataField::destroy(c);
    }
    return copy;
}

void FeedStructure::clearData() {
    BusyScope busy(this);
    for (auto& [name, child] : snapshotOf(m_children)) {
        if (findChild(name.c_str()) == child) child->clearData();
    }
}

bool FeedStructure::copyData(DataField* src, int, int, int) {
    if (!src || !src->isOfType(getClassType())) return false;
    BusyScope busy(this);
    auto* source = static_cast<FeedStructure*>(src);
    for (auto& [name, child] : snapshotOf(source->m_children)) {
        // Names that are empty or start with '#' are never copied.
        if (name.empty() || name[0] == '#') continue;
        if (source->findChild(name.c_str()) != child) continue;
        // Children are matched by their filed name, not resolved as paths: a name
        // holding "/" or ":" must neither walk elsewhere nor create anything.
        if (DataField* d = findChild(name.c_str())) d->copyData(child, 0, 0, -1);
    }
    // True even when no child matched; the range arguments are ignored.
    return true;
}

bool FeedStructure::addField(DataField* f, int instance) {
    if (!f) return false;
    if (!fileChild(f)) return false;  // name taken: f stays outside
    // Filed before the parent and reference are set, so a refused f stays untouched; instance goes
    // only to setParent.
    f->setParent(this, instance);
    f->ref(this, f);
    return true;
}

void FeedStructure::getFieldsVector(std::vector<DataField*>* out) {
    if (!out) return;
    out->clear();
    for (auto& [name, child] : m_children) out->push_back(child);
}

void FeedStructure::removeField(const char* name, int /*instance*/) {
    if (!name) return;
    auto it = m_children.find(name);
    if (it == m_children.end()) return;
    DataField* child = it->second;
    // The index entry goes first, because it->first is the key stored in the map node that the
    // erase frees.
    if (m_index) m_index->erase(it->first);
    m_children.erase(it);
    child->unref(this, child);
    // The parent is cleared only if unref left it pointing here, and the instance number is kept.
    if (child->getParent() == this) child->setParent(nullptr, child->getParentInstance());
}

void FeedStructure::removeChildren() {
    forgetIndex();
    ChildMap children;
    // The map is swapped out first, so each child's unref or setParent sees this structure already
    // empty. Each child's instance becomes its position in map order.
    children.swap(m_children);
    int position = 0;
    for (auto& [name, child] : children) {
        if (child->getParent() == this) child->setParent(nullptr, position);
        child->unref(this, child);
        ++position;
    }
}

void FeedStructure::deleteChildren() {
    forgetIndex();
    ChildMap children;
    children.swap(m_children);
    for (auto& [name, child] : children) {
        // The reference is dropped first, so deleteUnreferenced frees only the children that
        // nothing else still holds.
        child->unref(this, child);
        if (child->getParent() == this) child->setParent(nullptr, 0);
        deleteUnreferenced(child);
    }
}

int FeedStructure::getNumFields() { return static_cast<int>(m_children.size()); }

DataField* FeedStructure::getFieldByIndex(int i) {
    // A negative index gives the first child; the walk to i takes time linear in i.
    if (m_children.empty() || i >= getNumFields()) return nullptr;
    if (i < 0) return m_children.begin()->second;
    return std::next(m_children.begin(), i)->second;
}

void FeedStructure::dump() { dump(std::cout, -1, -1, 1); }

bool FeedStructure::setFieldSize(const char* path, int n) {
    DataField* f = getField(path, 0, 1);
    if (!f) return false;
    f->setSize(n);
    return true;
}

bool FeedStructure::getFieldSize(const char* path, int* n) {
    DataField* f = getField(path, 0, 1);
    if (!f) return false;
    if (n) *n = f->getSize();
    return true;
}

bool FeedStructure::setFieldData(const char* path, std::string* v) {
    DataField* f = getField(path, 0, 1);
    if (!f) return false;
    f->setData(v, 0);
    return true;
}

bool FeedStructure::setFieldData(const char* path, const char* v) {
    DataField* f = getField(path, 0, 1);
    if (!f) return false;
    f->setData(v);
    return true;
}

bool FeedStructure::setFieldData(const char* path, const char* v, int i) {
    DataField* f = getField(path, 0, 1);
    if (!f) return false;
    f->setData(v, i);
    return true;
}

bool FeedStructure::setFieldData(const char* path, std::vector<char*>* values, int from, int to) {
    DataField* f = getField(path, 0, 1);
    if (!f) return false;
    f->setData(values, from, to);
    return true;
}

bool FeedStructure::getFieldData(const char* path, std::string* out) {
    DataField* f = getField(path, 0, 1);
    // A field with no text at element 0, such as a node, makes this false even though the path
    // named it.
    std::string* text = f ? f->getData(0) : nullptr;
    if (!text) return false;
    if (out) *out = *text;
    return true;
}

bool FeedStructure::getFieldData(const char* path, char** out) {
    DataField* f = getField(path, 0, 1);
    return f && f->getData(out, 0);
}

bool FeedStructure::getFieldData(const char* path, std::vector<char*>* out, int from, int to) {
    DataField* f = getField(path, 0, 1);
    if (!f) return false;
    f->getData(out, from, to);
    return true;
}
