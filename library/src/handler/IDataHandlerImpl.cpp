#include "fontis/IDataHandlerImpl.h"

#include "command/SkippedStatements.h"
#include "fontis/DataValue.h"
#include "fontis/IDataHandler.h"

#include <string>

IDataHandlerImpl::IDataHandlerImpl(IDataHandler* owner, const char* name, int sceneId)
    : DataHandler(name ? name : ""), m_owner(owner), m_sceneId(sceneId) {}

IDataHandlerImpl::~IDataHandlerImpl() = default;

void IDataHandlerImpl::beginAttach() {
    if (m_attaching++ > 0) return;
    m_deliveryHeld = false;
    m_previousField = getField();
    m_previousName = m_previousField ? m_previousField->getName() : "";
}

void IDataHandlerImpl::endAttach() {
    if (m_attaching == 0 || --m_attaching > 0) return;
    DataField* field = getField();
    // A registration may reuse the old field object under the new name.
    if (field != m_previousField || (field != nullptr && m_previousName != field->getName()))
        setHasFired(false);  // a new field's value is news, even to a notify-only handler
    if (!m_deliveryHeld || field == nullptr) return;
    m_deliveryHeld = false;
    // The delivery the registration held back, made now as the field is.
    const int size = field->getSize();
    if (size == 1)
        onChange(*field, false);
    else
        onChange(*field, false, 0, size - 1);
}

void IDataHandlerImpl::dump() {
    if (m_owner) m_owner->dump();
}

namespace {

// Sets the bridge's changed flag for one notice; nested notices restore it.
class DeliveringChange {
public:
    DeliveringChange(bool& flag, bool changed) : m_flag(flag), m_previous(flag) { m_flag = changed; }
    ~DeliveringChange() { m_flag = m_previous; }
    DeliveringChange(const DeliveringChange&) = delete;
    DeliveringChange& operator=(const DeliveringChange&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

}  // namespace

void IDataHandlerImpl::onChange(DataField& field, bool changed) {
    if (m_attaching > 0) {
        m_deliveryHeld = true;
        return;
    }
    if (getHasFired() && !changed && getNotifyOnValueChange()) return;
    char* text = nullptr;
    if (!field.getData(&text, 0) || text == nullptr || m_owner == nullptr) return;
    DeliveringChange delivering(m_deliveringChange, changed);
    // What the handler runs now is its own, not the statements of the text that made the change.
    const fontis_cmd::ReportSetAside ownStatements(fontis_cmd::detail::commandThread());
    if (getUseConvTable()) {
        // Copied: the handler may reload the tables while it works.
        const std::string converted = convertForOwner(text);
        m_owner->onDataChange(field.getName(), converted.c_str());
    } else {
        m_owner->onDataChange(field.getName(), text);
    }
    setHasFired(true);
}

void IDataHandlerImpl::onChange(DataField& field, bool changed, int from, int to) {
    if (m_attaching > 0) {
        m_deliveryHeld = true;
        return;
    }
    DataValueList* values = field.getDataVector();
    if (getHasFired() && !changed && getNotifyOnValueChange()) return;
    if (values == nullptr || m_owner == nullptr) return;
    DeliveringChange delivering(m_deliveringChange, changed);
    const fontis_cmd::ReportSetAside ownStatements(fontis_cmd::detail::commandThread());
    if (getUseConvTable()) {
        // Every element is converted, not only from..to.
        DataValueList converted;
        for (const std::string& v : *values) converted.push_back(convertForOwner(v.c_str()));
        m_owner->onDataChange(field.getName(), converted, from, to);
    } else {
        m_owner->onDataChange(field.getName(), *values, from, to);
    }
    setHasFired(true);
}

void IDataHandlerImpl::onTypeChange(DataField& field, const char* typeName) {
    if (!m_owner) return;
    const fontis_cmd::ReportSetAside ownStatements(fontis_cmd::detail::commandThread());
    m_owner->onTypeChange(field.getName(), typeName);
}

DataType* IDataHandlerImpl::getFieldType() { return m_owner ? m_owner->getFieldType() : DataValue::getClassType(); }
