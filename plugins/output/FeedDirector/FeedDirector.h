#pragma once
// FeedDirector: "START", "STOP" and "CONT" in its field start, stop or
// continue the container's director or a director of the stage by name.

#include <set>
#include <string>

#include "FeedDirectorParams.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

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

private:
    // Says once per name that the stage has no director of that name.
    void reportMissing(kestra_id stage, const std::string& name);

    std::set<std::string> m_reported;
};
