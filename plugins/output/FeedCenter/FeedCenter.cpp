// FeedCenter: a field's value as the centre (pivot) of the container, one to three axes.
#include "FeedCenterParams.h"
#include "fontis_shared/AxisTransformHandler.h"
#include "kestra/frame/PluginFrame.h"

// A handler made only of configuration: AxisTransformHandler reads these members to get and set
// the container's centre.
class FeedCenter : public fontis::AxisTransformHandler<FeedCenter, feedcenter::FeedCenterParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedCenter", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    using Part = TRANSFORMATION_CENTER;
    // The host calls that read and write the centre, working on the Part type above.
    static constexpr auto kGet = &_api__get_center;
    static constexpr auto kSet = &_api__set_center;
    static constexpr bool kNonNegative = false;
    static constexpr bool kRangesOnEveryValue = false;
    static constexpr bool kSyncOnParam = true;
};

KESTRA_HANDLER_PLUGIN(FeedCenter)
