#pragma once
// FeedAnim: writes its animatable integer or float into its field each frame
// the value changed, so an animation of that parameter drives a pool field.

#include "FeedAnimParams.h"
#include "kestra/frame/TypedHandler.h"

class FeedAnim : public kestra::frame::TypedHandler<FeedAnim, feedanim::FeedAnimParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedAnim", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[2];

    unsigned int getPluginFlags() override { return 2; }
    void onFunctionInit() override;
    void onGuiStatus() override;
    void perFrame() override;

protected:
    void onParam(Id) override {}

private:
    bool m_changed = true;
    int m_lastInt = 0;
    float m_lastFloat = 0;
};
