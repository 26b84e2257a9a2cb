#pragma once
// FeedParameter: writes its field's value into a parameter of another
// plug-in on its container (the geometry, a function, the shader, the script
// instance) or on its scene, through host commands, with range mapping and
// presets.

#include <string>

#include "FeedParameterParams.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/wrappers/plugin_parameter.h"

class FeedParameter : public kestra::frame::TypedHandler<FeedParameter, feedparameter::FeedParameterParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedParameter", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[1];

    unsigned int getPluginFlags() override { return 5; }
    void onInit() override;
    void onLoad() override;
    void onFunctionInit() override;
    void onCleanup() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    void setRanges();
    // The function start without its refresh: unbound, ranges set, no preset chosen.
    void initialise();
    void applyPreset(int choice);
    // Binds the parameter the target names; false when it stays unbound (the
    // reason is printed for the targets that report one).
    bool bind(kestra_id container);
    // The value as the bound parameter's type wants it; false for an INVOKE.
    bool valueText(const char* value, std::string& out);

    PLUGIN_PARAMETER m_binding;
    bool m_initDone = false;
};
