#pragma once
// FeedMouseAction: listens to the mouse sensor's button variable and sends the
// host commands of its parameters on press, release and when a drag crosses
// the movement threshold in one of four directions.

#include "DragStates.h"
#include "FeedMouseActionParams.h"
#include "kestra/frame/TypedHandler.h"

class FeedMouseAction : public kestra::frame::TypedHandler<FeedMouseAction, feedmouseaction::FeedMouseActionParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMouseAction", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    // The plug-in picks its mouse variable itself: no field name.
    unsigned int getPluginFlags() override { return 0; }
    void onLoad() override { onFunctionInit(); }
    void onFunctionInit() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    void send(feedmouseaction::Command command) const;

    feedmouseaction::DragState m_state;
};
