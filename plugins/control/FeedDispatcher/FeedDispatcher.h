#pragma once
// FeedDispatcher: sends its value as a dispatcher message to the container's
// geometry or to a named function plug-in on the container.

#include <string>

#include "FeedDispatcherParams.h"
#include "kestra/frame/TypedHandler.h"

class FeedDispatcher : public kestra::frame::TypedHandler<FeedDispatcher, feeddispatcher::FeedDispatcherParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedDispatcher", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[1];

    unsigned int getPluginFlags() override { return 5; }
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id) override {}

private:
    // The last argument: receivers read the text during the call.
    std::string m_argument;
};
