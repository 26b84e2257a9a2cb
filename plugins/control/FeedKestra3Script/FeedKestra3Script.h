#pragma once
// FeedKestra3Script: a change of its field invokes a function of the host's
// script on its container or its scene, with the value or an evaluated
// expression as the argument; the script's answer can go into a field.

#include "FeedKestra3ScriptParams.h"
#include "fontis/DataExpression.h"
#include "fontis/DataVariableQuery.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedKestra3Script : public kestra::frame::TypedHandler<FeedKestra3Script, feedscript::FeedKestra3ScriptParams>,
                          public DataVariableQuery {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedKestra3Script", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[3];

    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;
    // The expression's own variables: none.
    char* queryVariable(const char*) override { return nullptr; }

protected:
    void onParam(Id id) override;

private:
    void parseExpression();
    void writeAnswer(const char* answer);

    DataExpression m_expression;
    bool m_busy = false;
};
