/*
 * On each change of its field, looks the value up in the source field and writes the result into
 * the target field, both found in the pool by name at that moment. lookUp chooses by source type:
 * a hash table by key, or with Find Until by the largest numeric key not above the value; an array
 * by element position; an object directly; any other field as a value list, by position or Find
 * Until. A missing target, source or attribute goes to m_notice with a reason instead of a write.
 * A successful write tells m_notice too, and m_busy blocks re-entry while writing.
 */
#include "FeedLookup.h"

#include <optional>

#include "FindUntil.h"
#include "fontis/CommandDiagnostics.h"
#include "fontis/DataHashTable.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontisbase/ShownText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedlookup::FeedLookupParams;

namespace {

// What a lookup found: the text, or nothing; `lacking` is the row, element or
// object found that holds no `attribute`.
struct Found {
    // Empty when nothing was found, so nothing is written.
    std::optional<std::string> text;
    DataNode* lacking = nullptr;
};

// The attribute's text in a node; the node as lacking it when it holds no
// field of that name.
Found attributeOf(DataNode* node, const char* attribute) {
    // No node or no attribute name gives plain nothing, not a lacking node, so no notice follows.
    if (node == nullptr || attribute == nullptr || attribute[0] == '\0') return {};
    std::string out;
    if (node->getFieldData(attribute, &out)) return {std::move(out)};
    // Only a node with no field of that name at all counts as lacking; a field that is present but
    // gives no data yields plain nothing.
    if (node->getField(attribute, 0, 0) == nullptr) return {std::nullopt, node};
    return {};
}

// Wraps the name, as shownText renders it with the limit 80, in double quotes for the notice
// lines.
std::string quoted(const char* text) { return "\"" + fontis::shownText(text, 80) + "\""; }

// What the value finds in the source.
Found lookUp(DataField* source, const FeedLookupParams& p, const char* value) {
    // Hash table: an exact key wins; only when it fails and Find Until is on does the numeric
    // search run.
    if (source->isOfType(DataHashTable::getClassType())) {
        auto* table = static_cast<DataHashTable*>(source);
        if (FeedObject* row = table->getObject(value)) return attributeOf(row, p.attribute);
        if (p.findUntil == 0) return {};
        const int i = feedlookup::findUntil(
            table->getNumKeys(), [table](int k) { return table->getObjectKey(k); }, value);
        if (i < 0) return {};
        // Return Key gives the key found instead of an attribute of its row.
        if (p.returnKey != 0) return {std::string(table->getObjectKey(i))};
        return attributeOf(table->getObject(i), p.attribute);
    }
    if (source->isOfType(FeedArray::getClassType())) {
        auto* array = static_cast<FeedArray*>(source);
        // Array elements are found only by a whole-number position; Find Until does not apply.
        const int i = feedlookup::positionOf(value, array->getSize());
        if (i < 0) return {};
        return attributeOf(array->getObject(i), p.attribute);
    }
    // A single object ignores the value: the attribute is read from it whatever the change was.
    if (source->isOfType(FeedObject::getClassType())) return attributeOf(static_cast<FeedObject*>(source), p.attribute);

    // A value list.
    const int count = source->getSize();
    int i = -1;
    if (p.findUntil != 0) {
        i = feedlookup::findUntil(
            count,
            [source](int k) {
                // A missing element reads as empty text, which findUntil reads as 0.
                const std::string* s = source->getData(k);
                return s ? s->c_str() : "";
            },
            value);
        // For a value list, Return Key gives the position found as text, for example "2".
        if (i >= 0 && p.returnKey != 0) return {std::to_string(i)};
    } else {
        // Without Find Until the value must name an element, for example " 3 " gives element 3 of
        // a list of at least 4.
        i = feedlookup::positionOf(value, count);
    }
    if (i < 0) return {};
    const std::string* s = source->getData(i);
    if (s == nullptr) return {};
    return {*s};
}

}  // namespace

void FeedLookup::onFunctionInit() { fontis::refreshFirstTime(*this); }

// Source and target are looked up on every change, so a parameter change has
// nothing to bind.
void FeedLookup::onParam(Id) {}

void FeedLookup::missed(const char* role, const char* name, const std::string& line) {
    // The role and the name are joined with a NUL byte between them, so no role and name pair runs
    // together with another.
    m_notice.missed(*this, std::string(role) + '\0' + name, line);
}

void FeedLookup::onDataChange(const char* /*name*/, const char* value) {
    const FeedLookupParams* p = params();
    if (p == nullptr || m_busy || !fontis::hostObjectValid(getCurrentContainer())) return;
    Fontis* pool = getFontis();
    if (pool == nullptr || p->source[0] == '\0' || p->target[0] == '\0') return;
    DataField* target = pool->getField(p->target, 0, 1);
    // The target is checked before the source, so with both missing only the target's notice
    // appears.
    if (target == nullptr)
        return missed(
            "target", p->target,
            "target " + quoted(p->target) + " is not written: " + fontis::missingFieldReason(pool, p->target));
    DataField* source = pool->getField(p->source, 0, 1);
    if (source == nullptr)
        return missed(
            "source", p->source,
            "nothing is looked up in source " + quoted(p->source) + ": " + fontis::missingFieldReason(pool, p->source));
    // Copied: the value may live in the field the write changes.
    const std::string v = value ? value : "";
    const Found found = lookUp(source, *p, v.c_str());
    // An attribute missing from a found row is reported before the empty-result check can drop it.
    if (found.lacking != nullptr)
        return missed("attribute", p->attribute,
                      "attribute " + quoted(p->attribute) +
                          " finds nothing: " + fontis::missingFieldReason(found.lacking, p->attribute));
    // Nothing found leaves the target as it was and sends no notice.
    if (!found.text) return;
    // Held while writing, so a change this write causes in the handler's own field is ignored.
    fontis::BusyScope busy(m_busy);
    target->setData(found.text->c_str());
    // Tells the notice that a write went through, so the next miss is reported again.
    m_notice.wrote();
}

KESTRA_HANDLER_PLUGIN(FeedLookup)
