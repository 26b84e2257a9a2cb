/*
 * Parses three PluginActions, one each for the argument, the then action and the else action. On
 * each data change it evaluates the argument, tests the condition with holds and runs the matching
 * branch. A branch either runs its action or sets the container active or inactive. m_busy drops
 * changes raised while a branch runs, and m_lastResult lets do-once mode skip a branch whose
 * result did not change.
 */
#include "FeedCondition.h"

#include <string>

#include "Comparison.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"

using feedcondition::FeedConditionParams;

// clang-format off
const FeedCondition::ShowRule FeedCondition::kShowRules[3] = {
    {Id::Action, [](const FeedConditionParams& p) { return p.ActionType == feedcondition::Command; }},
    {Id::ElseActionType, [](const FeedConditionParams& p) { return p.ElseEnable != 0; }},
    {Id::ElseAction, [](const FeedConditionParams& p) {
         return p.ElseEnable != 0 && p.ElseActionType == feedcondition::Command; }},
};
// clang-format on

FeedCondition::FeedCondition() : m_action(*this), m_elseAction(*this), m_argument(*this) {}

const char* FeedCondition::getPluginInfoText() {
    return "Tne new Do Once option means that the right action will happened\n"
           "just once after each time the condition is changing the value from\n"
           "true to false and vice versa.\n";
}

void FeedCondition::parse(Id id) {
    const FeedConditionParams* p = params();
    if (p == nullptr) return;
    // Only the three expression parameters are parsed; other ids leave the actions as they are.
    switch (id) {
        case Id::Arguments:
            m_argument.parse(p->Arguments);
            break;
        case Id::Action:
            m_action.parse(p->Action);
            break;
        case Id::ElseAction:
            m_elseAction.parse(p->ElseAction);
            break;
        default:
            break;
    }
}

void FeedCondition::onFunctionInit() {
    parse(Id::Arguments);
    parse(Id::Action);
    parse(Id::ElseAction);
    fontis::refreshFirstTime(*this);
}

void FeedCondition::onParam(Id id) {
    parse(id);
    refresh();
    sync();
}

int FeedCondition::decide(const FeedConditionParams& p, const char* value, int argElement) {
    std::string argument;
    if (p.Condition != feedcondition::True && p.Condition != feedcondition::False) {
        // The argument is parsed afresh from the parameters on every decision. True and False skip
        // it and get an empty argument, which holds ignores.
        m_argument.parse(p.Arguments);
        argument = m_argument.evaluate(argElement);
    }
    return feedcondition::holds(p.Condition, p.Format, value, argument.c_str(), p.Precision);
}

void FeedCondition::runBranch(int type, fontis::PluginAction& action, int element, kestra_id container) {
    switch (type) {
        case feedcondition::Command:
            action.run(element);
            break;
        case feedcondition::Show:
            CONTAINER(container).set_active(1);
            break;
        case feedcondition::Hide:
            CONTAINER(container).set_active(0);
            break;
        default:
            break;
    }
}

void FeedCondition::runResult(bool result, int element, kestra_id container) {
    const FeedConditionParams* p = params();
    if (p == nullptr) return;
    // m_lastResult starts at -1, so the first result always runs its branch; the result is also
    // stored when do-once is off.
    if (p->doOnce != 0 && (result ? 1 : 0) == m_lastResult) return;
    {
        fontis::BusyScope busy(m_busy);
        if (result)
            runBranch(p->ActionType, m_action, element, container);
        else if (p->ElseEnable != 0)
            runBranch(p->ElseActionType, m_elseAction, element, container);
    }
    m_lastResult = result ? 1 : 0;
}

void FeedCondition::onDataChange(const char* /*name*/, const char* value) {
    const FeedConditionParams* p = params();
    const kestra_id container = getCurrentContainer();
    if (p == nullptr || m_busy || !fontis::hostObjectValid(container)) return;
    const int result = decide(*p, value, 0);
    // An unknown condition runs nothing and leaves m_lastResult unchanged.
    if (result < 0) return;
    runResult(result != 0, 0, container);
}

// Every element is compared; Show and Hide act on the plug-in's own container.
void FeedCondition::onDataChange(const char* /*name*/, DataValueList& values, int from, int to) {
    const FeedConditionParams* p = params();
    const kestra_id container = getLocalContainer();
    if (p == nullptr || m_busy || !fontis::hostObjectValid(container)) return;
    const int count = static_cast<int>(values.size());
    // A negative from starts at 0, and to is inclusive but capped at the size: from -1 and to 5
    // with three values visits 0, 1 and 2. m_lastResult is shared, so do-once compares each
    // element's result with the previous element's.
    for (int i = from < 0 ? 0 : from; i <= to && i < count; ++i) {
        // With CompareVectors set, the argument is evaluated for each element i; otherwise every
        // element uses element 0.
        const int result = decide(*p, values[static_cast<std::size_t>(i)].c_str(), p->CompareVectors != 0 ? i : 0);
        if (result < 0) continue;
        runResult(result != 0, i, container);
        // An action may have deleted the plug-in's container.
        if (!fontis::hostObjectValid(container)) return;
    }
}

KESTRA_HANDLER_PLUGIN(FeedCondition)
