#pragma once
// FeedSHM: writes its field's value, or an expression evaluated on each
// change, through the trim filter to a key of the host's shared memory.

#include "FeedSHMParams.h"
#include "fontis_shared/PluginAction.h"
#include "fontis_shared/SharedMemoryVariable.h"
#include "fontis_shared/TrimOptions.h"
#include "kestra/frame/TypedHandler.h"

class FeedSHM : public kestra::frame::TypedHandler<FeedSHM, feedshm::FeedSHMParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedSHM", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[12];

    FeedSHM();
    unsigned int getPluginFlags() override { return 5; }
    void onLoad() override {}
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    void bindKey();
    void parseExpression();

    fontis::SharedMemoryVariable m_variable;
    fontis::PluginAction m_expression;
};
