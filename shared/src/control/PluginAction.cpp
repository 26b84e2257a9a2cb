/*
 * Wraps an expression that an owner handler parses, evaluates and runs. Variable names are
 * resolved through the owner's macro parser. Before each step the expression is bound again to the
 * owner's field and to the pool of the scene recorded at parse time. run does nothing until parse
 * has set non-empty text and that pool exists.
 */
#include "fontis_shared/PluginAction.h"

#include "fontis/IDataHandlerImpl.h"
#include "fontis/kestraDataHandler.h"
#include "kestra/wrappers/host.h"

namespace fontis {

PluginAction::PluginAction(kestraDataHandler& owner) : m_owner(owner) {
    m_expression.registerVariableQuery(this);
    m_expression.tellAs(&owner);
}

char* PluginAction::queryVariable(const char* name) { return m_owner.parseMacro(name); }

Fontis* PluginAction::pool() const { return IDataHandlerImpl::getFontis(m_scene, false); }

void PluginAction::bindHost() { m_expression.setHostField(pool(), m_owner.getField()); }

void PluginAction::parse(const char* text) {
    m_text = text ? text : "";
    // The scene is captured only here, so pool() keeps using it until the next parse.
    m_scene = static_cast<int>(m_owner.getLocalScene());
    bindHost();
    m_expression.parse(m_text.c_str());
}

std::string PluginAction::evaluate(int element) {
    bindHost();
    const char* r = m_expression.evaluate(element);
    return r ? std::string(r) : std::string();
}

bool PluginAction::run(int element) {
    Fontis* p = pool();
    if (!p || m_text.empty()) return false;
    bindHost();
    m_expression.executeExtended(p, &HOST::send_command, element);
    return true;
}

}  // namespace fontis
