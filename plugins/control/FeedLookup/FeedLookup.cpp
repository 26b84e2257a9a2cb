#include "FeedLookup.h"

#include "FindUntil.h"
#include "fontis/DataHashTable.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedlookup::FeedLookupParams;

namespace {

// The attribute's text in a node; nothing when the node lacks it.
std::optional<std::string> attributeOf(DataNode* node, const char* attribute) {
    if (node == nullptr || attribute == nullptr || attribute[0] == '\0') return std::nullopt;
    std::string out;
    if (!node->getFieldData(attribute, &out)) return std::nullopt;
    return out;
}

}  // namespace

void FeedLookup::onFunctionInit() { fontis::refreshFirstTime(*this); }

// Source and target are looked up on every change, so a parameter change has
// nothing to bind.
void FeedLookup::onParam(Id) {}

std::optional<std::string> FeedLookup::lookUp(DataField* source, const FeedLookupParams& p, const char* value) {
    if (source->isOfType(DataHashTable::getClassType())) {
        auto* table = static_cast<DataHashTable*>(source);
        if (FeedObject* row = table->getObject(value)) return attributeOf(row, p.attribute);
        if (p.findUntil == 0) return std::nullopt;
        const int i = feedlookup::findUntil(
            table->getNumKeys(), [table](int k) { return table->getObjectKey(k); }, value);
        if (i < 0) return std::nullopt;
        if (p.returnKey != 0) return std::string(table->getObjectKey(i));
        return attributeOf(table->getObject(i), p.attribute);
    }
    if (source->isOfType(FeedArray::getClassType())) {
        auto* array = static_cast<FeedArray*>(source);
        const int i = feedlookup::positionOf(value, array->getSize());
        if (i < 0) return std::nullopt;
        return attributeOf(array->getObject(i), p.attribute);
    }
    if (source->isOfType(FeedObject::getClassType())) return attributeOf(static_cast<FeedObject*>(source), p.attribute);

    // A value list.
    const int count = source->getSize();
    int i = -1;
    if (p.findUntil != 0) {
        i = feedlookup::findUntil(
            count,
            [source](int k) {
                const std::string* s = source->getData(k);
                return s ? s->c_str() : "";
            },
            value);
        if (i >= 0 && p.returnKey != 0) return std::to_string(i);
    } else {
        i = feedlookup::positionOf(value, count);
    }
    if (i < 0) return std::nullopt;
    const std::string* s = source->getData(i);
    if (s == nullptr) return std::nullopt;
    return *s;
}

void FeedLookup::onDataChange(const char* /*name*/, const char* value) {
    const FeedLookupParams* p = params();
    if (p == nullptr || m_busy || !fontis::hostObjectValid(getCurrentContainer())) return;
    Fontis* pool = getFontis();
    if (pool == nullptr || p->source[0] == '\0' || p->target[0] == '\0') return;
    DataField* source = pool->getField(p->source, 0, 1);
    DataField* target = pool->getField(p->target, 0, 1);
    if (source == nullptr || target == nullptr) return;
    // Copied: the value may live in the field the write changes.
    const std::string v = value ? value : "";
    const std::optional<std::string> found = lookUp(source, *p, v.c_str());
    if (!found) return;
    fontis::BusyScope busy(m_busy);
    target->setData(found->c_str());
}

KESTRA_HANDLER_PLUGIN(FeedLookup)
