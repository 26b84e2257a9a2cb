#pragma once
// FeedMousePosition: listens to the mouse sensor's button variable and moves
// its container with the mouse on one or two axes while the button is held,
// snapping the position to a grid at the release.

#include "FeedMousePositionParams.h"
#include "MouseMove.h"
#include "kestra/frame/TypedHandler.h"

class FeedMousePosition
    : public kestra::frame::TypedHandler<FeedMousePosition, feedmouseposition::FeedMousePositionParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMousePosition", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    // The plug-in picks its mouse variable itself: no field name.
    unsigned int getPluginFlags() override { return 0; }
    void onLoad() override {}
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    int m_startX = -1;
    int m_startY = -1;
    bool m_dragging = false;
    // The container's position at the press.
    feedmouseposition::Position m_atPress;
};
