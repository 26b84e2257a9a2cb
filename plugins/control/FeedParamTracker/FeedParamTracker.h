#pragma once
// FeedParamTracker: every frame reads a parameter of its container's geometry
// or of a function on it (or the container's alpha) and writes it into its
// field, or as an 'SVAL' message into the FeedObject or FeedStructure of an
// object container above.

#include <cfloat>
#include <climits>
#include <string>

#include "FeedParamTrackerParams.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/wrappers/plugin_parameter.h"

class FeedParamTracker
    : public kestra::frame::TypedHandler<FeedParamTracker, feedparamtracker::FeedParamTrackerParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedParamTracker", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[3];

    unsigned int getPluginFlags() override { return 6; }
    void onInit() override;
    void onLoad() override;
    void onFunctionInit() override;
    void onCleanup() override;
    void perFrame() override;

protected:
    void onParam(Id id) override;

private:
    void unbind();
    void applyPreset(int choice);
    // Reads the source; false when there is nothing to publish this frame.
    bool readFunction(kestra_id container);
    bool readAlpha(kestra_id container);
    bool readGeometry(kestra_id container);
    void publishParameter();
    void write(std::string text);

    PLUGIN_PARAMETER m_binding;
    bool m_rebind = true;
    kestra_id m_container = KESTRA_NO_ID;
    kestra_id m_function = KESTRA_NO_ID;
    kestra_id m_alpha = KESTRA_NO_ID;
    float m_alphaValue = 0;
    std::string m_geometryType;
    float m_lastFloat = FLT_MAX;
    int m_lastInt = INT_MAX;
    std::string m_lastText;
};
