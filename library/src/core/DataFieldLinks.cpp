/*
 * Keeps the links between fields: a field has at most one source and a list of targets that is
 * allocated on first use, and addTargetLink records both sides at once. Each removal method clears
 * the pointer on its own side before calling into the other field, so the calls between a source
 * and its target stop after one step. ClearLinks detaches a field from its source first and then
 * from every target.
 */
#include <algorithm>

#include "fontis/DataField.h"

namespace {
void eraseAll(std::unique_ptr<std::vector<DataField*>>& list, DataField* f) {
    if (list) list->erase(std::remove(list->begin(), list->end(), f), list->end());
}
}  // namespace

const std::vector<DataField*>& DataField::getLinkTargets() const {
    // Returned when no list was ever allocated, so callers get a reference that outlives the call
    // even then.
    static const std::vector<DataField*> none;
    return m_linkTargets ? *m_linkTargets : none;
}

void DataField::addTargetLink(DataField* t) {
    // Refused: nothing, itself, its own source, or anything above it on the chain (a
    // loop would forward writes forever).
    if (!t || t == this || t == m_linkSource || findLinkSource(t)) return;
    if (!m_linkTargets) m_linkTargets = std::make_unique<std::vector<DataField*>>();
    if (std::find(m_linkTargets->begin(), m_linkTargets->end(), t) != m_linkTargets->end()) return;
    m_linkTargets->push_back(t);
    // setLinkSource first detaches t from any earlier source, so each field is listed by one
    // source at a time.
    t->setLinkSource(this);
}

void DataField::setLinkSource(DataField* s) {
    if (s == this || s == m_linkSource) return;
    if (DataField* old = m_linkSource) {
        m_linkSource = nullptr;
        old->removeTargetLink(this);
    }
    m_linkSource = s;
}

// Also detaches t from its real source when that is another field, so calling this on a field that
// is not t's source still cuts t loose.
void DataField::removeTargetLink(DataField* t) {
    eraseAll(m_linkTargets, t);
    if (t && t->m_linkSource) {
        DataField* source = t->m_linkSource;
        t->m_linkSource = nullptr;
        if (source != this) eraseAll(source->m_linkTargets, t);
    }
}

void DataField::removeSourceLink() {
    if (DataField* old = m_linkSource) {
        m_linkSource = nullptr;
        old->removeTargetLink(this);
    }
}

void DataField::removeAllTargets() {
    // Targets are unhooked directly, with no call back into them; a target whose source already
    // points elsewhere keeps that source.
    while (m_linkTargets && !m_linkTargets->empty()) {
        DataField* t = m_linkTargets->front();
        m_linkTargets->erase(m_linkTargets->begin());
        if (t->m_linkSource == this) t->m_linkSource = nullptr;
    }
    m_linkTargets.reset();
}

bool DataField::findLinkSource(DataField* s) const {
    if (!s) return false;
    for (const DataField* f = m_linkSource; f; f = f->m_linkSource) {
        if (f == s) return true;
        if (f == this) break;  // cannot happen while links are made by addTargetLink
    }
    return false;
}

void DataField::ClearLinks() {
    removeSourceLink();
    removeAllTargets();
}
