#include "MarkupBound.h"

#include <algorithm>

namespace feedreader {

namespace {

// The parser keeps a start tag's attributes in one array of `maxatts` slots,
// which grows only while a tag gathers them: XML keeps five slots for each
// and grows to twice what the tag needs, HTML keeps two and doubles. Past
// these sizes one start tag has gathered more attributes than the bound.
constexpr std::size_t kXmlSlotsPastBound = 10 * kMaxAttributesPerElement + 20;
constexpr std::size_t kHtmlSlotsPastBound = 4 * kMaxAttributesPerElement + 8;

}  // namespace

std::string tooManyAttributes() {
    return "an element holds more than " + std::to_string(kMaxAttributesPerElement) + " attributes";
}

bool gatheredPastBound(const xmlParserCtxt* ctxt) {
    if (!ctxt || ctxt->maxatts <= 0) return false;
    const std::size_t slots = ctxt->html ? kHtmlSlotsPastBound : kXmlSlotsPastBound;
    return static_cast<std::size_t>(ctxt->maxatts) > slots;
}

std::string attributeRefusal(const MarkupWork& work) {
    if (work.attributePairs <= kMaxAttributePairsPerDocument) return tooManyAttributes();
    return "its elements hold more than " + std::to_string(kMaxAttributePairsPerDocument) +
           " pairs of attributes in all";
}

bool admitDeclaredAttributes(std::size_t declared, MarkupWork& work) {
    work.mostAttributes = std::max(work.mostAttributes, declared);
    return declared <= kMaxAttributesPerElement;
}

bool admitAttributes(std::size_t attributes, MarkupWork& work) {
    work.mostAttributes = std::max(work.mostAttributes, attributes);
    if (attributes > kMaxAttributesPerElement) return false;
    work.attributePairs += attributes * (attributes - (attributes > 0 ? 1 : 0)) / 2;
    return work.attributePairs <= kMaxAttributePairsPerDocument;
}

}  // namespace feedreader
