// FeedRotation: a field's value as the rotation of the container in degrees, one to three axes.
#include "FeedRotationParams.h"
#include "fontis_shared/AxisTransformHandler.h"
#include "kestra/frame/PluginFrame.h"

class FeedRotation : public fontis::AxisTransformHandler<FeedRotation, feedrotation::FeedRotationParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedRotation", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    using Part = TRANSFORMATION_ROTATION;
    static constexpr auto kGet = &_api__get_rotation;
    static constexpr auto kSet = &_api__set_rotation;
    static constexpr bool kNonNegative = false;
    static constexpr bool kRangesOnEveryValue = true;
    static constexpr bool kSyncOnParam = false;
};

KESTRA_HANDLER_PLUGIN(FeedRotation)
