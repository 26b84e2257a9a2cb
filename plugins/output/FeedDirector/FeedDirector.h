#pragma once
// FeedDirector: "START", "STOP" and "CONT" in its field start, stop or
// continue the container's director or a director of the stage by name.

#include "FeedDirectorParams.h"
#include "kestra/frame/TypedHandler.h"

class FeedDirector : public kestra::frame::TypedHandler<FeedDirector, feeddirector::FeedDirectorParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedDirector", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static constexpr ShowRule kShowRules[] = {
        {Id::Director, [](const feeddirector::FeedDirectorParams& p) { return p.UseContainer == 0; }}};

    void onFunctionInit() override { refreshOnStart(); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id) override {}
};
