/*
 * Parses the Action parameter into one PluginAction on load, on function init and whenever Action
 * changes. It runs that action on each single-value change, but only while the plug-in is neither
 * muted nor already running an action.
 */
#include "FeedAction.h"

#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedaction::FeedActionParams;

FeedAction::FeedAction() : m_action(*this) {}

void FeedAction::parseAction() {
    if (const FeedActionParams* p = params()) m_action.parse(p->Action);
}

void FeedAction::onLoad() { parseAction(); }

void FeedAction::onFunctionInit() {
    parseAction();
    fontis::refreshFirstTime(*this);
}

void FeedAction::onParam(Id id) {
    if (id == Id::Action) parseAction();
}

void FeedAction::onDataChange(const char* /*name*/, const char* /*value*/) {
    const FeedActionParams* p = params();
    if (p == nullptr || m_busy || p->ignore != 0) return;
    if (!fontis::hostObjectValid(getCurrentContainer()) || !fontis::hostObjectValid(getLocalContainer())) return;
    // The scope keeps m_busy set while the action runs, so changes that the action itself causes
    // are dropped by the guard above.
    fontis::BusyScope busy(m_busy);
    m_action.run(getCurrentItem());
}

void FeedAction::onDataChange(const char* name, DataValueList& values, int from, int to) {
    const FeedActionParams* p = params();
    if (p == nullptr || m_busy || p->ignore != 0) return;
    kestraDataHandler::onDataChange(name, values, from, to);
}

KESTRA_HANDLER_PLUGIN(FeedAction)
