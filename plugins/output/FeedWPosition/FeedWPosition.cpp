// FeedWPosition: longitude, latitude and an optional altitude from a field's
// value, sent to the host's world-position function "WPosition" on the
// container the instance acts on.
#include <cstdint>

#include "FeedWPositionParams.h"
#include "fontis_shared/NewValueHandler.h"
#include "fontis_shared/NumberText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"

using feedwposition::FeedWPositionParams;

class FeedWPosition : public fontis::NewValueHandler<FeedWPosition, FeedWPositionParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedWPosition", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override { firstTimeRefresh(); }

    using kestraDataHandler::onDataChange;
    void onDataChange(const char*, const char* value) override {
        const FeedWPositionParams* p = params();
        if (p == nullptr || value == nullptr) return;
        CONTAINER container(getCurrentContainer());
        if (!container.valid()) return;
        kestra_id function = KESTRA_NO_ID;
        if (!_api__container_get_function(container.id(), &function, KESTRA_WORLD_POSITION_FUNCTION) ||
            !_api__object_valid(function))
            return;
        double n[3] = {0, 0, 0};
        const int count = fontis::leadingNumbers(value, n, 3);
        if (count < 2) return;
        const bool latFirst = p->format == feedwposition::kLatLong;
        // Longitude, latitude, altitude: the receiver reads three floats.
        float lla[3] = {static_cast<float>(latFirst ? n[1] : n[0]), static_cast<float>(latFirst ? n[0] : n[1]),
                        static_cast<float>(n[2])};
        std::uint64_t reply = count == 3 ? 1 : 0;
        _api__function_dispatcher(function, KESTRA_WORLD_POSITION_SET,
                                  static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(lla)), &reply);
        _api__scene_redraw();
    }

protected:
    // The format applies from the next value on.
    void onParam(Id) override {}
};

KESTRA_HANDLER_PLUGIN(FeedWPosition)
