// FeedDrawMask: sets the container's viewport mask from its field's value
// through a host command.
#include <cstdio>
#include <string>

#include "FeedDrawMaskParams.h"
#include "fontis/HostCommandGuard.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

// Sets the viewport mask of the container it acts on from each value of its field; it has no
// parameters of its own.
class FeedDrawMask : public kestra::frame::TypedHandler<FeedDrawMask, feeddrawmask::FeedDrawMaskParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedDrawMask", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override { refreshOnStart(); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* /*name*/, const char* value) override {
        const kestra_id container = getCurrentContainer();
        // A null value or an invalid container sends nothing.
        if (value == nullptr || !fontis::hostObjectValid(container)) return;
        // Network text: one host-command value, or nothing is sent.
        if (const char* problem = fontis::hostCommandValueProblem(value)) {
            // The problem text goes to standard output and the value is dropped.
            std::printf("FeedDrawMask: %s\n", problem);
            return;
        }
        // For container 42 and value "1" the command reads "-1 #42*VIEWPORT_MASK SET 1".
        const std::string command =
            "-1 #" + std::to_string(static_cast<int>(container)) + "*VIEWPORT_MASK SET " + value;
        const char* answer = nullptr;
        _api__kestra_send_command(command.c_str(), &answer);
    }

protected:
    void onParam(Id) override {}
};

KESTRA_HANDLER_PLUGIN(FeedDrawMask)
