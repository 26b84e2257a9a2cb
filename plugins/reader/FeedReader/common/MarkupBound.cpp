#include "common/MarkupBound.h"

#include <algorithm>
#include <atomic>

namespace feedreader {

namespace {

// The parser keeps a start tag's attributes in one array of `maxatts` slots,
// which grows only while a tag gathers them: XML keeps five slots for each
// and grows to twice what the tag needs, HTML keeps two and doubles. Past
// these sizes one start tag has gathered more attributes than the bound.
// (Namespace declarations are kept apart, two entries each in `nsTab`, whose
// count `nsNr` covers the declarations in scope.)
constexpr std::size_t kXmlSlotsPastBound = 10 * kMaxAttributesPerElement + 20;
constexpr std::size_t kHtmlSlotsPastBound = 4 * kMaxAttributesPerElement + 8;

bool gatheredPastBound(const xmlParserCtxt* ctxt) {
    if (ctxt->maxatts <= 0) return false;
    const std::size_t slots = ctxt->html ? kHtmlSlotsPastBound : kXmlSlotsPastBound;
    return static_cast<std::size_t>(ctxt->maxatts) > slots;
}

std::size_t count(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

std::atomic<MarkupStepHook> g_markupStepHook{nullptr};

std::string tooManyNamespacesInScope() {
    return "more than " + std::to_string(kMaxNamespacesInScope) + " namespace declarations are in scope at one element";
}

}  // namespace

std::string tooManyAttributes() {
    return "an element holds more than " + std::to_string(kMaxAttributesPerElement) + " attributes";
}

void setMarkupStepHook(MarkupStepHook hook) { g_markupStepHook.store(hook); }

MarkupBound::MarkupBound(MarkupWork& work) : m_work(work), m_hook(g_markupStepHook.load()) {}

void MarkupBound::told(const MarkupStep& step) const {
    if (m_hook) m_hook(step);
}

void MarkupBound::fed(std::size_t bytes) const { told({.bytesFed = bytes}); }

bool MarkupBound::refuse(const std::string& reason) {
    if (m_reason.empty()) m_reason = reason;
    return false;
}

bool MarkupBound::mayFeed(const xmlParserCtxt* ctxt) {
    if (refused()) return false;
    if (!ctxt) return true;
    if (gatheredPastBound(ctxt)) return refuse(tooManyAttributes());
    const std::size_t inScope = count(ctxt->nsNr) / 2;
    const std::size_t gathered = count(ctxt->nsNr - (m_scope.empty() ? 0 : m_scope.back())) / 2;
    if (gathered > kMaxAttributesPerElement) return refuse(tooManyAttributes());
    if (inScope > kMaxNamespacesInScope) return refuse(tooManyNamespacesInScope());
    return true;
}

bool MarkupBound::admitOwn(std::size_t attributes) {
    told({.attributes = attributes});
    if (attributes > kMaxAttributesPerElement) return refuse(tooManyAttributes());
    m_work.attributePairs += attributes * (attributes - (attributes > 0 ? 1 : 0)) / 2;
    if (m_work.attributePairs > kMaxAttributePairsPerDocument)
        return refuse("its elements hold more than " + std::to_string(kMaxAttributePairsPerDocument) +
                      " pairs of attributes in all");
    return true;
}

bool MarkupBound::admitElement(const xmlParserCtxt* ctxt, int namespaces, int attributes,
                               const xmlChar** attributeList) {
    if (refused()) return false;
    m_scope.push_back(ctxt->nsNr);
    if (!admitOwn(count(namespaces) + count(attributes))) return false;
    const std::size_t inScope = count(ctxt->nsNr) / 2;
    if (inScope > kMaxNamespacesInScope) return refuse(tooManyNamespacesInScope());
    // The element's name is looked up, and each prefixed attribute's.
    std::size_t lookups = 1;
    for (int i = 0; i < attributes; ++i)
        if (attributeList[5 * i + 1]) ++lookups;
    m_work.namespaceLookups += lookups * inScope;
    told({.namespaceLookups = lookups * inScope});
    if (m_work.namespaceLookups > kMaxNamespaceLookupsPerDocument)
        return refuse("its names are looked up among more than " + std::to_string(kMaxNamespaceLookupsPerDocument) +
                      " namespace declarations in all");
    return true;
}

void MarkupBound::endElement() {
    if (!m_scope.empty()) m_scope.pop_back();
}

bool MarkupBound::admitElement(std::size_t attributes) { return !refused() && admitOwn(attributes); }

bool MarkupBound::admitDeclaredAttributes(std::size_t declared) {
    told({.attributes = declared, .declared = true});
    return declared <= kMaxAttributesPerElement || refuse(tooManyAttributes());
}

}  // namespace feedreader
