#pragma once
// FeedKeyTime: its field's number, mapped, becomes the time of a keyframe of
// the container's channels, or of a director's stop/pause or action keyframe
// or a pause length through host commands.

#include "FeedKeyTimeParams.h"
#include "kestra/frame/TypedHandler.h"

class FeedKeyTime : public kestra::frame::TypedHandler<FeedKeyTime, feedkeytime::FeedKeyTimeParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedKeyTime", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[2];

    FeedKeyTime();
    void onFunctionInit() override;
    void onLoad() override { prepare(); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    void prepare();
    kestra_id m_scene;  // the instance's scene, taken at creation
};
