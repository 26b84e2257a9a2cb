/*
 * Declares the FeedSwitch handler, its show rules and the data-change override. Parameter changes
 * take no immediate action; they count only at the next data change.
 */
#pragma once
// FeedSwitch: makes its own container active or inactive by its field's value.

#include "FeedSwitchParams.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/frame/TypedHandler.h"

class FeedSwitch : public kestra::frame::TypedHandler<FeedSwitch, feedswitch::FeedSwitchParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedSwitch", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[1];

    void onFunctionInit() override { refreshOnStart(); }
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id) override {}
};
