#pragma once
// An action of a control plug-in: a pool expression written by the scene's
// author, run as statements (assignments, copy, link and host commands) in the
// pool of the scene the plug-in lives in. Names the pool does not resolve are
// asked of the plug-in's macros. The expression language keeps substituted
// values inside their statement and refuses a host command whose values fail
// the host-command guard (fontis/HostCommandGuard.h).

#include <string>

#include "fontis/DataExpression.h"
#include "fontis/DataVariableQuery.h"

class Fontis;
class kestraDataHandler;

namespace fontis {

class PluginAction : private DataVariableQuery {
public:
    explicit PluginAction(kestraDataHandler& owner);

    // Parses the text against the owner's field in the pool of the owner's scene.
    void parse(const char* text);
    bool empty() const { return m_text.empty(); }
    const std::string& text() const { return m_text; }

    // The expression's text for the element (a copy).
    std::string evaluate(int element);
    // Runs the statements for the element; false without a pool or text.
    bool run(int element);

private:
    char* queryVariable(const char* name) override;
    Fontis* pool() const;
    void bindHost();

    kestraDataHandler& m_owner;
    DataExpression m_expression;
    std::string m_text;
    int m_scene = -1;
};

}  // namespace fontis
