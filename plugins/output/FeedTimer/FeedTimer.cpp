#include "FeedTimer.h"

#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/LocalClock.h"
#include "kestra/wrappers/container.h"

FeedTimer::FeedTimer() : m_action(*this) { m_lastRunMs = fontis::monotonicMs(); }

void FeedTimer::onFunctionInit() {
    onLoad();
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedTimer::onLoad() { onParam(Id::Action); }

void FeedTimer::onParam(Id id) {
    const feedtimer::FeedTimerParams* p = params();
    if (id == Id::Action && p != nullptr) m_action.bind(p->Action);
    // Every change starts the interval again.
    m_lastRunMs = fontis::monotonicMs();
}

void FeedTimer::perFrame() {
    const feedtimer::FeedTimerParams* p = params();
    if (p == nullptr || p->enabled == 0) return;
    const std::int64_t now = fontis::monotonicMs();
    if (now - m_lastRunMs <= p->interval) return;
    m_lastRunMs = now;
    CONTAINER container(getLocalContainer());
    if (container.valid()) m_action.run();
}

KESTRA_HANDLER_PLUGIN(FeedTimer)
