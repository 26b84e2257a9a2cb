/*
 * Keeps one parsed PluginAction for each value-action pair plus one for the default, and re-parses
 * an entry when its action parameter changes. On a single-value change it runs the action of the
 * pair that findMatchingEntry selects.
 */
#include "FeedActionTable.h"

#include "ActionMatch.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedactiontable::FeedActionTableParams;
using feedactiontable::kDefaultEntry;
using feedactiontable::kPairs;

namespace feedactiontable {

namespace {

using Member = char* FeedActionTableParams::*;
#define FEEDACTIONTABLE_VALUE_MEMBER(kind, m, label, ...) &FeedActionTableParams::m,
// Members in the table's order: isNumeric is no text, so the list starts at the pairs.
#define FEEDACTIONTABLE_TEXT_ROW(P) FEEDACTIONTABLE_PAIRS(P) P(String, DefaultValue, "") P(String, DefaultAction, "")
// Forty-two members in parameter order: Value1, Action1 through Value20, Action20, then
// DefaultValue and DefaultAction. So entry e has its value at index 2e and its action at 2e+1.
constexpr Member kTexts[] = {FEEDACTIONTABLE_TEXT_ROW(FEEDACTIONTABLE_VALUE_MEMBER)};
static_assert(sizeof kTexts / sizeof kTexts[0] == 2 * (kPairs + 1));

}  // namespace

const char* valueText(const FeedActionTableParams& p, int entry) { return p.*kTexts[2 * entry]; }
// Entry must be 0 to 20; entry 20 reads indices 40 and 41, the default pair.
const char* actionText(const FeedActionTableParams& p, int entry) { return p.*kTexts[2 * entry + 1]; }

}  // namespace feedactiontable

FeedActionTable::FeedActionTable() {
    // Index 20 holds the default action, matching kDefaultEntry.
    for (int i = 0; i <= kDefaultEntry; ++i) m_actions.push_back(std::make_unique<fontis::PluginAction>(*this));
}

void FeedActionTable::parseEntry(int entry) {
    const FeedActionTableParams* p = params();
    if (p == nullptr || entry < 0 || entry > kDefaultEntry) return;
    m_actions[static_cast<std::size_t>(entry)]->parse(feedactiontable::actionText(*p, entry));
}

void FeedActionTable::parseAll() {
    for (int i = 0; i <= kDefaultEntry; ++i) parseEntry(i);
}

void FeedActionTable::onLoad() { parseAll(); }

void FeedActionTable::onFunctionInit() {
    parseAll();
    fontis::refreshFirstTime(*this);
}

// Parameter n (from 0): the actions are the even ones from 2 to 42.
void FeedActionTable::onParam(Id id) {
    const int n = static_cast<int>(id);
    // Id 0 is isNumeric, so Action1 is 2 and maps to entry 0, and DefaultAction is 42 and maps to
    // entry 20; value parameters need no re-parse.
    if (n >= 2 && n <= 42 && n % 2 == 0) parseEntry(n / 2 - 1);
}

void FeedActionTable::onDataChange(const char* /*name*/, const char* value) {
    const FeedActionTableParams* p = params();
    if (p == nullptr || m_busy || !fontis::hostObjectValid(getCurrentContainer())) return;
    const char* values[kPairs];
    const char* actions[kPairs];
    for (int i = 0; i < kPairs; ++i) {
        values[i] = feedactiontable::valueText(*p, i);
        actions[i] = feedactiontable::actionText(*p, i);
    }
    // Returns kPairs when nothing matches, which is the default entry's index, so the default
    // action runs.
    const int entry = feedactiontable::findMatchingEntry(values, actions, kPairs, p->isNumeric != 0, value);
    fontis::BusyScope busy(m_busy);
    m_actions[static_cast<std::size_t>(entry)]->run(getCurrentItem());
}

void FeedActionTable::onDataChange(const char* name, DataValueList& values, int from, int to) {
    if (params() == nullptr || m_busy) return;
    kestraDataHandler::onDataChange(name, values, from, to);
}

KESTRA_HANDLER_PLUGIN(FeedActionTable)
