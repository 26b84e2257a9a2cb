#pragma once
// An action of a plug-in: statements in the expression language, run on the
// pool of the plug-in's scene with the host's command sender, for the element
// the plug-in is serving. Names the pool does not know are asked of the
// handler's macros (CONTAINER, SCENE_NAME, ...). Values are substituted inside
// the statement they were written into, so data can never add statements.

#include <string>

#include "fontis/DataExpression.h"
#include "fontis/DataVariableQuery.h"

class kestraDataHandler;
class Fontis;

namespace fontis {

class HandlerAction : public DataVariableQuery {
public:
    explicit HandlerAction(kestraDataHandler& owner);

    // Binds the action to the owner's scene pool and field, and parses the text.
    void bind(const char* text);
    bool empty() const { return m_empty; }
    // Runs the statements; nothing when the action is empty or has no pool.
    void run();

    char* queryVariable(const char* name) override;

private:
    kestraDataHandler& m_owner;
    DataExpression m_expression;
    Fontis* m_pool = nullptr;
    bool m_empty = true;
};

}  // namespace fontis
