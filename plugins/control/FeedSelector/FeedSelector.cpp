/*
 * Switches the current container's children on and off by the field's value. onDataChange builds a
 * SelectionRule from the parameters and asks select for one flag per child. It hands each flag to
 * switchChild, which sets the active state at once or, with dissolve on, queues the child in
 * m_fadeIn or m_fadeOut. perFrame then moves the queued children's alpha toward the dissolve
 * progress while m_counter counts down to -1. Alpha functions the plug-in creates itself are
 * recorded in m_createdAlpha, so turning dissolve off deletes only those.
 */
#include "FeedSelector.h"

#include <algorithm>

#include "Selection.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/children.h"

using feedselector::FeedSelectorParams;
using kestra::wrappers::childContainers;

// Each parameter is shown only while its predicate holds: the first-element choice only without
// rescaling, the data range only with it, and the three dissolve settings only with dissolve on.
const FeedSelector::ShowRule FeedSelector::kShowRules[6] = {
    {Id::firstElement, [](const FeedSelectorParams& p) { return p.useScale == 0; }},
    {Id::dataMin, [](const FeedSelectorParams& p) { return p.useScale != 0; }},
    {Id::dataMax, [](const FeedSelectorParams& p) { return p.useScale != 0; }},
    {Id::dissolveTime, [](const FeedSelectorParams& p) { return p.enableDissolve != 0; }},
    {Id::turnOff, [](const FeedSelectorParams& p) { return p.enableDissolve != 0; }},
    {Id::dissolveOnRewind, [](const FeedSelectorParams& p) { return p.enableDissolve != 0; }},
};

namespace {

// A failed lookup returns -1 cast to kestra_id; hasAlpha recognises that value by its sign.
kestra_id alphaOf(kestra_id container) {
    kestra_id alpha = static_cast<kestra_id>(-1);
    if (!_api__container_get_alpha(container, &alpha)) return static_cast<kestra_id>(-1);
    return alpha;
}

bool hasAlpha(kestra_id container) {
    const kestra_id a = alphaOf(container);
    // Both tests are needed: a failed lookup yields -1, and a returned id may name an object that
    // is no longer valid.
    return static_cast<int32_t>(a) >= 0 && _api__object_valid(a);
}

}  // namespace

bool FeedSelector::dissolving() const {
    const FeedSelectorParams* p = params();
    return p != nullptr && p->enableDissolve != 0;
}

// Children that already have an alpha function, including the designer's own, are skipped and not
// recorded. New ones are set to 100 so the child stays fully visible until a fade moves it.
void FeedSelector::prepareAlpha() {
    for (kestra_id child : childContainers(getCurrentContainer())) {
        if (hasAlpha(child)) continue;
        _api__container_create_alpha(child);
        m_createdAlpha.insert(child);
        // Checked again because the create call may not have produced a usable alpha.
        if (hasAlpha(child)) _api__set_alpha(alphaOf(child), 100.0f);
    }
}

// The designer's own alpha functions (and their animation) stay.
void FeedSelector::removeOwnAlpha() {
    // Children deleted since their alpha was created are skipped, and the set is cleared either
    // way.
    for (kestra_id child : m_createdAlpha)
        if (_api__object_valid(child) && hasAlpha(child)) _api__container_delete_alpha(child);
    m_createdAlpha.clear();
}

// Clears leftover fade lists so perFrame does not step children queued by an earlier run.
void FeedSelector::onFunctionInit() {
    m_fadeIn.clear();
    m_fadeOut.clear();
    if (dissolving()) prepareAlpha();
    refreshOnStart();
}

void FeedSelector::onParam(Id id) {
    // Only the dissolve switch needs work here; the other parameters take effect at the next data
    // change or frame.
    if (id != Id::enableDissolve) return;
    if (dissolving())
        prepareAlpha();
    else
        removeOwnAlpha();
}

void FeedSelector::switchChild(kestra_id child, bool on) {
    const FeedSelectorParams* p = params();
    if (!dissolving()) {
        _api__container_set_active(child, on ? 1 : 0);
        return;
    }
    // With turnOff set, a child being switched off is left as it is so it can fade out, and
    // perFrame deactivates it near alpha 0. Without turnOff, every child is kept active and only
    // its alpha hides it.
    const bool turnOff = p->turnOff != 0;
    if (!turnOff || on) _api__container_set_active(child, 1);
    (on ? m_fadeIn : m_fadeOut).push_back(child);
}

void FeedSelector::onDataChange(const char* /*name*/, const char* value) {
    const FeedSelectorParams* p = params();
    const kestra_id c = getCurrentContainer();
    if (p == nullptr || !_api__object_valid(c)) return;
    m_value = value != nullptr ? value : "";
    // Each new value restarts the fade lists, so only this selection's children are faded from
    // here on.
    if (dissolving()) {
        m_fadeIn.clear();
        m_fadeOut.clear();
    }
    m_lastValue = m_value;
    const std::vector<kestra_id> children = childContainers(c);
    if (children.empty()) return;

    feedselector::SelectionRule rule;
    rule.firstIsOne = p->firstElement == 1;
    rule.useScale = p->useScale != 0;
    rule.dataMin = p->dataMin;
    rule.dataMax = p->dataMax;
    rule.selectUntil = p->selectUntil != 0;
    const feedselector::Selection s = feedselector::select(rule, m_value.c_str(), static_cast<int>(children.size()));
    for (std::size_t j = 0; j < children.size(); ++j) switchChild(children[j], s.on[j]);

    // The fade lists were refilled above, but m_counter keeps its count, so the current dissolve
    // continues rather than restarting.
    if (s.index == m_lastIndex) return;  // a running dissolve goes on
    // A forward step, or a rewind when dissolveOnRewind is set, starts a dissolve of dissolveTime
    // frames. Example: index 3 then 1 with dissolveOnRewind 0 sets the counter to 0, so the next
    // frame runs one step at progress 100 and jumps. Because m_lastIndex starts at -9999, the
    // first selection always counts as forward.
    m_counter = s.index >= m_lastIndex || p->dissolveOnRewind != 0 ? p->dissolveTime : 0;
    m_lastIndex = s.index;
}

// One step of the cross-fade; it ends at full progress instead of running on.
void FeedSelector::perFrame() {
    const FeedSelectorParams* p = params();
    // A counter of -1 means no dissolve is running.
    if (p == nullptr || !dissolving() || m_counter < 0) return;
    // With dissolveTime 50: counter 50 gives progress 0, 25 gives 50, and 0 gives 100, after which
    // the decrement to -1 stops stepping.
    const float progress = feedselector::dissolveProgress(p->dissolveTime, m_counter);
    float alpha = 0;
    for (kestra_id child : m_fadeIn) {
        const kestra_id a = alphaOf(child);
        if (!_api__object_valid(a) || !_api__get_alpha(a, &alpha)) continue;
        // max keeps a child that is already more visible from dropping back.
        _api__set_alpha(a, std::max(alpha, progress));
    }
    for (kestra_id child : m_fadeOut) {
        const kestra_id a = alphaOf(child);
        if (!_api__object_valid(a) || !_api__get_alpha(a, &alpha)) continue;
        // min keeps a fade-out from ever raising a child's alpha.
        const float next = std::min(alpha, 100.0f - progress);
        _api__set_alpha(a, next);
        // The threshold is 0.1 rather than exactly 0 because alpha is a float.
        if (next < 0.1f && p->turnOff != 0) _api__container_set_active(child, 0);
    }
    // After the step taken at counter 0, the counter becomes -1 and stepping ends.
    --m_counter;
}

KESTRA_HANDLER_PLUGIN(FeedSelector)
