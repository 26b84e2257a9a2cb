// FeedScale: a field's value as the scaling of the container, one to three axes, never below 0.
#include "FeedScaleParams.h"
#include "fontis_shared/AxisTransformHandler.h"
#include "kestra/frame/PluginFrame.h"

class FeedScale : public fontis::AxisTransformHandler<FeedScale, feedscale::FeedScaleParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedScale", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    using Part = TRANSFORMATION_SCALING;
    static constexpr auto kGet = &_api__get_scaling;
    static constexpr auto kSet = &_api__set_scaling;
    static constexpr bool kNonNegative = true;
    static constexpr bool kRangesOnEveryValue = false;
    static constexpr bool kSyncOnParam = true;
};

KESTRA_HANDLER_PLUGIN(FeedScale)
