// FeedKey: a number in its field switches the use of the container's key
// function on (not 0) or off.
#include <cstdlib>

#include "FeedKeyParams.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/LeadingNumber.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"
#include "kestra/host_api.h"

// Handler that switches its container's key function from the leading integer of each field value.
class FeedKey : public kestra::frame::TypedHandler<FeedKey, feedkey::FeedKeyParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedKey", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override { refreshOnStart(); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* /*name*/, const char* value) override {
        // The integer read from the start of the value is handed to the key unchanged: 0 switches
        // the key off, any other number switches it on.
        const int on = fontis::leadingInt(value);
        const kestra_id container = getCurrentContainer();
        kestra_id key = KESTRA_NO_ID;
        // Nothing happens when the container is invalid, has no key, or its key is invalid.
        if (!fontis::hostObjectValid(container) || _api__container_get_key(container, &key) == 0 ||
            !fontis::hostObjectValid(key))
            return;
        _api__set_key_use_key(key, on);
    }

protected:
    // There are no parameters, so a parameter change needs no work.
    void onParam(Id) override {}
};

// Registers the handler with the plug-in frame.
KESTRA_HANDLER_PLUGIN(FeedKey)
