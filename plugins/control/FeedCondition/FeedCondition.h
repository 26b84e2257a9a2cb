#pragma once
// FeedCondition: compares its field's value with an argument and, on the
// result, runs an action or shows or hides the container, with an optional
// else branch and a do-once mode.

#include "FeedConditionParams.h"
#include "fontis_shared/PluginAction.h"
#include "kestra/frame/TypedHandler.h"

class FeedCondition : public kestra::frame::TypedHandler<FeedCondition, feedcondition::FeedConditionParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedCondition", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[3];

    FeedCondition();

    unsigned int getPluginFlags() override { return 5; }
    const char* getPluginInfoText() override;
    void onFunctionInit() override;
    void onDataChange(const char* name, const char* value) override;
    void onDataChange(const char* name, DataValueList& values, int from, int to) override;

protected:
    void onParam(Id id) override;

private:
    void parse(Id id);
    // The condition for one value against the argument evaluated for argElement;
    // -1 for an unknown condition.
    int decide(const feedcondition::FeedConditionParams& p, const char* value, int argElement);
    void runResult(bool result, int element, kestra_id container);
    void runBranch(int type, fontis::PluginAction& action, int element, kestra_id container);

    fontis::PluginAction m_action;
    fontis::PluginAction m_elseAction;
    fontis::PluginAction m_argument;
    bool m_busy = false;
    int m_lastResult = -1;
};
