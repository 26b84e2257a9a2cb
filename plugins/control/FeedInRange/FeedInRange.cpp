#include "FeedInRange.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/OutputScope.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedinrange::FeedInRangeParams;

const char* FeedInRange::getPluginInfoText() {
    return "This plugin is calculating the result field according\n"
           "to the belonging of the input field to a set of ranges.\n"
           "\n"
           "A defintion of a range is something like\n"
           "\n"
           "      ( left, right ] = value;\n"
           "\n"
           "where left and right are are numbers, (integer or real)\n"
           "defining the range, and value is the result string.\n"
           "\n"
           "Note that square brackts [ and ] mean the edge value is also \n"
           "part of the range, while round brackets mean the opposite.\n"
           "\n"
           "The definition of each range should end with ;\n"
           "\n"
           "Lines starting with a # sign are considered as a comment line.\n";
}

void FeedInRange::parse() {
    const FeedInRangeParams* p = params();
    if (p == nullptr) return;
    feedinrange::ParsedRanges parsed = feedinrange::parseRanges(p->ranges);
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
    if (p == nullptr || m_busy || value == nullptr || value[0] == '\0' ||
        !fontis::hostObjectValid(getCurrentContainer()))
        return;
    DataField* out = findOrCreateValue(fontis::outputScopeNode(*this, p->resScope), p->result);
    if (out == nullptr) return;
    const feedinrange::RangeEntry* e = feedinrange::findRange(m_entries, std::strtof(value, nullptr));
    if (e == nullptr) return;
    // Copied: writing may reach handlers that change the ranges.
    const std::string text = e->text;
    fontis::BusyScope busy(m_busy);
    out->setData(text.c_str());
}

KESTRA_HANDLER_PLUGIN(FeedInRange)
