#include "fontis_shared/PluginAction.h"

#include <iostream>

#include "fontis/IDataHandlerImpl.h"
#include "fontis/kestraDataHandler.h"
#include "fontis_shared/HostCommandGuard.h"
#include "kestra/wrappers/host.h"

namespace fontis {

namespace {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool allWhite(const std::string& s) {
    for (char c : s)
        if (!isWhite(c)) return false;
    return true;
}

}  // namespace

PluginAction::PluginAction(kestraDataHandler& owner, const char* who) : m_owner(owner), m_who(who) {
    m_expression.registerVariableQuery(this);
}

char* PluginAction::queryVariable(const char* name) { return m_owner.parseMacro(name); }

Fontis* PluginAction::pool() const { return IDataHandlerImpl::getFontis(m_scene, false); }

void PluginAction::bindHost() { m_expression.setHostField(pool(), m_owner.getField()); }

void PluginAction::parse(const char* text) {
    m_text = text ? text : "";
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
    if (const char* problem = hostCommandProblem(m_expression.evaluatePieces(element))) {
        std::cout << m_who << ": action refused: " << problem << std::endl;
        return false;
    }
    m_expression.executeExtended(p, &HOST::send_command, element);
    return true;
}

// Follows the statement structure the expression runner uses: statements
// split at the author's ';', leading white space dropped, a host command is a
// statement whose author text starts with "0 ", and a host query starts at
// the author's "==0 ".
const char* PluginAction::hostCommandProblem(const std::vector<DataExpression::Piece>& given) {
    std::vector<DataExpression::Piece> pieces;
    for (const DataExpression::Piece& p : given) {
        if (p.author && !pieces.empty() && pieces.back().author)
            pieces.back().text += p.text;
        else
            pieces.push_back(p);
    }
    bool atStart = true, inCommand = false;
    for (const DataExpression::Piece& p : pieces) {
        if (!p.author) {
            if (atStart && allWhite(p.text)) continue;
            atStart = false;
            if (inCommand)
                if (const char* problem = hostCommandValueProblem(p.text)) return problem;
            continue;
        }
        const std::string& t = p.text;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == ';') {
                atStart = true;
                inCommand = false;
                continue;
            }
            if (atStart) {
                if (isWhite(t[i])) continue;
                atStart = false;
                inCommand = t.compare(i, 2, "0 ") == 0;
            }
            if (!inCommand && t.compare(i, 4, "==0 ") == 0) inCommand = true;
        }
    }
    return nullptr;
}

}  // namespace fontis
