#pragma once
// FeedAction: runs one action on every change of its field, unless muted.

#include "FeedActionParams.h"
#include "fontis_shared/PluginAction.h"
#include "kestra/frame/TypedHandler.h"

class FeedAction : public kestra::frame::TypedHandler<FeedAction, feedaction::FeedActionParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedAction", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    FeedAction();

    unsigned int getPluginFlags() override { return 1; }
    void onLoad() override;
    void onFunctionInit() override;
    // One value: the action for the current item. Several elements go through
    // the library's per-child delivery, one child container per element.
    void onDataChange(const char* name, const char* value) override;
    void onDataChange(const char* name, DataValueList& values, int from, int to) override;

protected:
    void onParam(Id id) override;

private:
    void parseAction();

    fontis::PluginAction m_action;
    bool m_busy = false;
};
