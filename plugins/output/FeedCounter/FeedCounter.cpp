/*
 * Counts the values that reach the plug-in's field and publishes the count through the pool.
 * onDataChange advances m_count with nextCount using From, To and Step. writeCount then builds an
 * assignment of the count to Output Field, prefixed in Local scope by the parent path of the
 * plug-in's own field, and has the pool parse it as a command.
 */
#include "FeedCounter.h"

#include <string>

#include "Counting.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/PoolText.h"
#include "fontis_shared/PublishedVariables.h"
#include "kestra/wrappers/container.h"

void FeedCounter::onFunctionInit() {
    m_busy = false;
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedCounter::onDataChange(const char* /*name*/, const char* value) {
    const feedcounter::FeedCounterParams* p = params();
    if (m_busy || p == nullptr) return;
    CONTAINER container(getCurrentContainer());
    if (!container.valid()) return;
    // The guard clears m_busy on every exit from the method, so the flag never stays set after a
    // count.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(m_busy);

    m_count = feedcounter::nextCount(m_count, value, p->from, p->to, p->step);
    writeCount();
}

void FeedCounter::writeCount() {
    const feedcounter::FeedCounterParams* p = params();
    std::string path;
    if (p->outScope == feedcounter::kScopeLocal) {
        const std::string parent = fontis::PublishedVariables::parentPath(getField());
        if (parent.empty()) return;
        path = parent + "/";
    }
    path += p->outfield != nullptr ? p->outfield : "";
    std::string text;
    if (!fontis::appendAssignment(text, path, std::to_string(m_count))) return;
    if (Fontis* pool = getFontis()) pool->parseCommand(text.c_str(), 0);
}

KESTRA_HANDLER_PLUGIN(FeedCounter)
