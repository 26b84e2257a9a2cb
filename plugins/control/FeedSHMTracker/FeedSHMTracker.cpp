/*
 * Keeps its field in step with one shared-memory key. bindAndRegister binds scope and key and
 * registers for change notices. onSharedMemoryChanged copies the value in when a notice matches,
 * and onCleanup drops the registration.
 */
#include "FeedSHMTracker.h"

#include <string>

#include "fontis/DataField.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"

using feedshmtracker::FeedSHMTrackerParams;

void FeedSHMTracker::bindAndRegister() {
    const FeedSHMTrackerParams* p = params();
    if (p == nullptr) return;
    if (m_registered) m_variable.unregisterChangedCallback();
    m_registered = false;
    // A fresh variable drops the old scope and key before the new ones are set.
    m_variable = fontis::SharedMemoryVariable();
    m_variable.bindScope(p->ShmType);
    m_variable.setKey(p->ShmName);
    // Only a return of 0 counts as registered; otherwise onCleanup and the next rebind skip the
    // unregister.
    m_registered = m_variable.registerChangedCallback() == 0;
}

void FeedSHMTracker::onFunctionInit() {
    bindAndRegister();
    fontis::refreshFirstTime(*this);
}

void FeedSHMTracker::onCleanup() {
    if (m_registered) m_variable.unregisterChangedCallback();
    m_registered = false;
}

void FeedSHMTracker::onParam(Id id) {
    if (id == Id::ShmType || id == Id::ShmName) bindAndRegister();
}

void FeedSHMTracker::onSharedMemoryChanged(kestra_id map, const char* key) {
    const FeedSHMTrackerParams* p = params();
    if (p == nullptr || key == nullptr || p->ShmName == nullptr) return;
    // Notices for another map or key are ignored, as are notices when the bound key no longer
    // matches ShmName.
    if (map != m_variable.mapId() || m_variable.key() != key || m_variable.key() != p->ShmName) return;
    std::string value;
    DataField* field = getField();
    // The field is written only when there is a field and the value could be read.
    if (field != nullptr && m_variable.readValue(value)) field->setData(value.c_str());
}

KESTRA_HANDLER_PLUGIN(FeedSHMTracker)
