/*
 * On each non-empty data change, reads the value as a float and finds the first range that holds
 * it. It then writes that range's text into the result field, found or created in the chosen
 * scope. The range list is parsed at init and again whenever the ranges parameter changes.
 */
#include "FeedInRange.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/OutputScope.h"
#include "fontis_shared/RangeDescriptions.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedinrange::FeedInRangeParams;

const char* FeedInRange::getPluginInfoText() { return fontis::kRangeInfoText; }

void FeedInRange::parse() {
    const FeedInRangeParams* p = params();
    if (p == nullptr) return;
    feedinrange::ParsedRanges parsed = feedinrange::parseRanges(p->ranges);
    // Over-long statements stay in the list as entries with no text.
    if (parsed.tooLong > 0)
        std::cout << "FeedInRange: " << parsed.tooLong << " range statement(s) longer than "
                  << feedinrange::kMaxStatement << " characters ignored" << std::endl;
    m_entries = std::move(parsed.entries);
}

void FeedInRange::onFunctionInit() {
    parse();
    fontis::refreshFirstTime(*this);
}

void FeedInRange::onParam(Id id) {
    if (id == Id::ranges) parse();
}

void FeedInRange::onDataChange(const char* /*name*/, const char* value) {
    const FeedInRangeParams* p = params();
    // m_busy stops re-entry when writing the result brings a data change back to this handler.
    if (p == nullptr || m_busy || value == nullptr || value[0] == '\0' ||
        !fontis::hostObjectValid(getCurrentContainer()))
        return;
    DataField* out = findOrCreateValue(fontis::outputScopeNode(*this, p->resScope), p->result);
    if (out == nullptr) return;
    // Text that is not a number reads as 0, so "abc" is looked up as 0.
    const feedinrange::RangeEntry* e = feedinrange::findRange(m_entries, std::strtof(value, nullptr));
    // No matching range leaves the result field unchanged.
    if (e == nullptr) return;
    // Copied: writing may reach handlers that change the ranges.
    const std::string text = e->text;
    fontis::BusyScope busy(m_busy);
    out->setData(text.c_str());
}

KESTRA_HANDLER_PLUGIN(FeedInRange)
