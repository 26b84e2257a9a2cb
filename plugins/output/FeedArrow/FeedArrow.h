#pragma once
// FeedArrow: two or four numbers into the start and end points of the
// "Arrow" geometry on the container it acts on, through the range mapping.

#include <memory>

#include "FeedArrowParams.h"
#include "kestra/frame/TypedHandler.h"

class PLUGIN_PARAMETER;

class FeedArrow : public kestra::frame::TypedHandler<FeedArrow, feedarrow::FeedArrowParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedArrow", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    FeedArrow();
    ~FeedArrow() override;

    void onFunctionInit() override;
    void onLoad() override;
    void onCleanup() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;
    void afterSync() override;

private:
    // Point1X, Point1Y, Point2X, Point2Y.
    std::unique_ptr<PLUGIN_PARAMETER[]> m_coordinates;
};
