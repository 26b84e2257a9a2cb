/*
 * Drives FeedTimer through the host's hooks: onLoad binds the action text and records the current
 * parameter values, onParam rebinds and restarts the interval only when a value really changed,
 * and perFrame runs the action once an interval has passed. The period start is the shared state.
 * It is set on construction, on load and on each effective change, and moved on by nextStart after
 * each due frame.
 */
#include "FeedTimer.h"

#include "TimerSchedule.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/LocalClock.h"
#include "kestra/wrappers/container.h"

FeedTimer::FeedTimer() : m_action(*this) { m_periodStartMs = fontis::monotonicMs(); }

void FeedTimer::onFunctionInit() {
    onLoad();
    // The refresh runs when every init refreshes or on the first init only, and clearing the flag
    // keeps later inits from repeating it.
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedTimer::onLoad() {
    const feedtimer::FeedTimerParams* p = params();
    if (p != nullptr) {
        m_action.bind(p->Action);
        // The values recorded here are what m_acted.changed compares against in onParam.
        m_acted.takeAll(*p);
    }
    m_periodStartMs = fontis::monotonicMs();
}

void FeedTimer::onParam(Id id) {
    const feedtimer::FeedTimerParams* p = params();
    if (p == nullptr) return;
    // A SET that leaves the value as it was (a sender repeating "enabled 1")
    // must not hold the timer back.
    if (!m_acted.changed(id, *p)) return;
    if (id == Id::Action) m_action.bind(p->Action);
    // A change starts the interval again.
    m_periodStartMs = fontis::monotonicMs();
}

void FeedTimer::perFrame() {
    const feedtimer::FeedTimerParams* p = params();
    if (p == nullptr || p->enabled == 0) return;
    const std::int64_t now = fontis::monotonicMs();
    // With interval 1000 and start 0, a frame at 1040 is due and 40 ms late, under half an
    // interval, so the next period starts at 1000; a frame at 1700 is 700 late and restarts from
    // 1700.
    if (!feedtimer::due(m_periodStartMs, now, p->interval)) return;
    m_periodStartMs = feedtimer::nextStart(m_periodStartMs, now, p->interval);
    // The period moves on even when the container is not valid, so such a frame skips its run
    // instead of delaying the next one.
    CONTAINER container(getLocalContainer());
    if (container.valid()) m_action.run();
}

KESTRA_HANDLER_PLUGIN(FeedTimer)
