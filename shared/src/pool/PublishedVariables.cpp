#include "fontis_shared/PublishedVariables.h"

#include "fontis/DataNode.h"
#include "fontis/FieldLookup.h"
#include "fontis/Limits.h"

namespace fontis {

PublishedVariables::~PublishedVariables() { release(); }

void PublishedVariables::release() {
    for (DataField* f : m_fields) {
        if (f == nullptr) continue;
        f->unref(this, f);
        // Dropped from the pool while we held it: nobody else will free it. (A
        // node is left alone: its children would keep a pointer to it.)
        if (f->getRef() == 0 && f->getParent() == nullptr && !f->isOfType(DataNode::getClassType()))
            DataField::destroy(f);
    }
    m_fields.clear();
    m_made = false;
    m_local = false;
    m_boundName.clear();
    m_boundParentPath.clear();
}

std::string PublishedVariables::parentPath(DataField* field) {
    if (field == nullptr || field->getParent() == nullptr) return {};
    return field->getParent()->getFullPath();
}

void PublishedVariables::makeBelow(DataNode* node, std::string_view prefix, std::span<const char* const> suffixes) {
    for (const char* suffix : suffixes) {
        std::string name(prefix);
        name += suffix;
        if (name.size() > static_cast<std::size_t>(kMaxNameLength)) name.resize(kMaxNameLength);
        DataField* f = findOrCreateValue(node, name.c_str());
        if (f != nullptr) f->ref(this, f);
        m_fields.push_back(f);
    }
    m_made = true;
}

bool PublishedVariables::makeGlobal(DataNode* root, std::string_view prefix, std::span<const char* const> suffixes) {
    release();
    if (root == nullptr) return false;
    makeBelow(root, prefix, suffixes);
    return true;
}

bool PublishedVariables::makeLocal(DataField* bound, std::string_view prefix, std::span<const char* const> suffixes) {
    release();
    m_local = true;
    if (bound == nullptr) return false;
    // Remembered even when nothing can be made: a field that stays where it
    // is needs no second try.
    m_boundName = bound->getName();
    m_boundParentPath = parentPath(bound);
    if (m_boundParentPath.empty()) return false;
    makeBelow(bound->getParent(), prefix, suffixes);
    return true;
}

bool PublishedVariables::moved(DataField* bound) const {
    if (bound == nullptr) return true;
    return m_boundName != bound->getName() || m_boundParentPath != parentPath(bound);
}

void PublishedVariables::write(std::size_t i, const char* text) const {
    if (DataField* f = field(i)) f->setData(text);
}

}  // namespace fontis
