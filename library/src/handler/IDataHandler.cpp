/*
 * Provides the handler base's defaults and forwards its calls to the IDataHandlerImpl bridge. init
 * creates the bridge once for a scene and asks for that scene's pool. Every later call does
 * nothing, or answers 0 or null, while there is no bridge, so init must come first.
 * registerHandler moves the bridge from its previous field to the new one inside the
 * beginAttach/endAttach bracket. refresh and setFieldData reach the field or the scene's pool
 * through the bridge. The on... hooks here do nothing, and the field type defaults to DataValue.
 */
#include "fontis/IDataHandler.h"

#include "fontis/DataNode.h"
#include "fontis/DataValue.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"

IDataHandler::~IDataHandler() {
    delete m_impl;  // leaves its field
}

const char* IDataHandler::getPluginVersion() { return "0"; }
DataType* IDataHandler::getFieldType() { return DataValue::getClassType(); }
unsigned int IDataHandler::getPluginFlags() { return 5; }
const char* IDataHandler::getPluginInfoText() { return ""; }
void IDataHandler::onInit() {}
void IDataHandler::onLoad() {}
void IDataHandler::onFunctionInit() {}
void IDataHandler::onCleanup() {}
void IDataHandler::onDataChange(const char*, DataValueList&, int, int) {}
void IDataHandler::onDataChange(const char*, const char*) {}
void IDataHandler::onTypeChange(const char*, const char*) {}
void IDataHandler::onParamChange(int) {}
void IDataHandler::onExecAction(int) {}
void IDataHandler::onBuildGeometry(int) {}
void IDataHandler::onDispatcher(std::uint64_t, std::uint64_t, std::uint64_t&) {}
void IDataHandler::onGuiStatus() {}
void IDataHandler::perFrame() {}
void IDataHandler::dump() {}

void IDataHandler::init(int sceneId) {
    // A second init keeps the first bridge and ignores the new scene id.
    if (m_impl != nullptr) return;
    m_impl = new IDataHandlerImpl(this, getPluginName(), sceneId);
    IDataHandlerImpl::getFontis(sceneId, false);
}

Fontis* IDataHandler::getFontis2(int sceneId) { return IDataHandlerImpl::getFontis(sceneId, false); }

void IDataHandler::setName(const char* name) {
    if (m_impl && name) m_impl->setName(name);
}

void IDataHandler::registerHandler(DataField* field) {
    if (m_impl == nullptr || field == nullptr) return;
    DataField* previous = m_impl->getField();
    m_impl->beginAttach();
    // The old field is left before the new one is joined, so the bridge sits on at most one field.
    if (previous != nullptr) previous->unregisterHandler(m_impl);
    field->registerHandler(m_impl);
    m_impl->endAttach();
}

void IDataHandler::unregisterHandler() {
    if (m_impl == nullptr) return;
    DataField* field = m_impl->getField();
    if (field == nullptr) return;
    // A field in a node is left through that node's unregisterHandler, not the field's own.
    if (DataNode* parent = field->getParent())
        parent->unregisterHandler(m_impl);
    else
        field->unregisterHandler(m_impl);  // a field in no node: just leave it
}

void IDataHandler::refresh() {
    if (m_impl == nullptr) return;
    DataField* field = m_impl->getField();
    if (field == nullptr) return;
    field->countNotifyOnValueChange();
    // All elements are covered: for a field of size 5, handlers fire for 0 through 4.
    field->fireHandlers(false, 0, field->getSize() - 1);
}

void IDataHandler::setFieldData(const char* name, const char* value) {
    if (m_impl == nullptr || name == nullptr) return;
    // The name is resolved against the scene's pool, not the handler's field; the cast selects
    // DataNode's setFieldData.
    if (Fontis* pool = IDataHandlerImpl::getFontis(m_impl->getSceneId(), false))
        static_cast<DataNode*>(pool)->setFieldData(name, value);
}

void IDataHandler::setFieldData(const char* name, const char* value, int index) {
    if (m_impl == nullptr || name == nullptr) return;
    if (Fontis* pool = IDataHandlerImpl::getFontis(m_impl->getSceneId(), false))
        static_cast<DataNode*>(pool)->setFieldData(name, value, index);
}

DataField* IDataHandler::getField() const { return m_impl ? m_impl->getField() : nullptr; }
// Without a bridge the getters answer 0 or null.
int IDataHandler::getOffset() const { return m_impl ? m_impl->getOffset() : 0; }
int IDataHandler::getNotifyOnValueChange() const { return m_impl ? m_impl->getNotifyOnValueChange() : 0; }
void IDataHandler::setNotifyOnValueChange(int on) {
    if (m_impl) m_impl->setNotifyOnValueChange(on);
}
int IDataHandler::getUseConvTable() const { return m_impl ? m_impl->getUseConvTable() : 0; }
void IDataHandler::setUseConvTable(int on) {
    if (m_impl) m_impl->setUseConvTable(on);
}
const char* IDataHandler::getConvTableName() const { return m_impl ? m_impl->getConvTableName() : nullptr; }
void IDataHandler::setConvTableNmae(const char* name) {
    // A null name is ignored and the previous table name stays.
    if (m_impl && name) m_impl->setConvTableName(name);
}
