#pragma once
// FeedKeyFrame: writes its field's numbers (and optionally a time) into the
// keyframes of that name in the container's animation channels; with a reset
// keyframe the previous value goes there, so the animation runs from the old
// value to the new one.

#include <string>
#include <vector>

#include "FeedKeyFrameParams.h"
#include "fontis/RangeMapping.h"
#include "kestra/frame/TypedHandler.h"

class FeedKeyFrame : public kestra::frame::TypedHandler<FeedKeyFrame, feedkeyframe::FeedKeyFrameParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedKeyFrame", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[12];

    const char* getPluginInfoText() override;
    void onFunctionInit() override;
    void onLoad() override { prepare(); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    // The value and time mappings from the parameters (no refresh).
    void prepare();
    void applyTo(const std::string& text, const char* keyframe);

    RangeMapping m_time;
    bool m_prepared = false;
    bool m_firstValue = true;
    std::vector<std::string> m_lastTexts;  // per element: the last value text handled
};
