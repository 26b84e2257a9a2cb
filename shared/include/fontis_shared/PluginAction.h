#pragma once
// An action of a control plug-in: a pool expression written by the scene's
// author, run as statements (assignments, copy, link and host commands) in the
// pool of the scene the plug-in lives in. Names the pool does not resolve are
// asked of the plug-in's macros. A value substituted into a host command must
// pass the host-command guard; otherwise the whole action is refused with a
// message and nothing of it runs.

#include <string>
#include <vector>

#include "fontis/DataExpression.h"
#include "fontis/DataVariableQuery.h"

class Fontis;
class kestraDataHandler;

namespace fontis {

class PluginAction : private DataVariableQuery {
public:
    // who: the plug-in's name for messages.
    PluginAction(kestraDataHandler& owner, const char* who);

    // Parses the text against the owner's field in the pool of the owner's scene.
    void parse(const char* text);
    bool empty() const { return m_text.empty(); }
    const std::string& text() const { return m_text; }

    // The expression's text for the element (a copy).
    std::string evaluate(int element);
    // Runs the statements for the element; false when refused or without a pool.
    bool run(int element);

    // Null when no value substituted into a host command of these pieces fails
    // the guard, else why.
    static const char* hostCommandProblem(const std::vector<DataExpression::Piece>& pieces);

private:
    char* queryVariable(const char* name) override;
    Fontis* pool() const;
    void bindHost();

    kestraDataHandler& m_owner;
    const char* m_who;
    DataExpression m_expression;
    std::string m_text;
    int m_scene = -1;
};

}  // namespace fontis
