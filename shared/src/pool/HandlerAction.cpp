#include "fontis_shared/HandlerAction.h"

#include "fontis/kestraDataHandler.h"
#include "kestra/host_api.h"

namespace fontis {

HandlerAction::HandlerAction(kestraDataHandler& owner) : m_owner(owner) {
    m_expression.registerVariableQuery(this);
    m_expression.tellAs(&owner);
}

void HandlerAction::bind(const char* text) {
    m_pool = m_owner.getFontis();
    m_expression.setHostField(m_pool, m_owner.getField());
    m_empty = text == nullptr || *text == '\0';
    m_expression.parse(text == nullptr ? "" : text);
}

void HandlerAction::run() {
    if (m_empty || m_pool == nullptr) return;
    // Names are looked up from the owner's field as it is now (bound after
    // the action when a scene loads, or renamed since).
    if (DataField* field = m_owner.getField(); field != nullptr && field != m_expression.getHostField())
        m_expression.setHostField(m_pool, field);
    m_expression.executeExtended(m_pool, &_api__kestra_send_command, m_owner.getCurrentItem());
}

char* HandlerAction::queryVariable(const char* name) { return m_owner.parseMacro(name); }

}  // namespace fontis
