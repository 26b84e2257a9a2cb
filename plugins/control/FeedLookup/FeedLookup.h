#pragma once
// FeedLookup: looks its field's value up in a keyed table, an array, an
// object or a value list and writes what it finds into a target field. The
// source and target are looked up by name on every use: a table or field
// removed meanwhile is simply not found.

#include <string>

#include "FeedLookupParams.h"
#include "fontis_shared/MissedWriteNotice.h"
#include "kestra/frame/TypedHandler.h"

class FeedLookup : public kestra::frame::TypedHandler<FeedLookup, feedlookup::FeedLookupParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedLookup", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    unsigned int getPluginFlags() override { return 5; }
    void onLoad() override {}
    void onFunctionInit() override;
    void onGuiStatus() override {}
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;

private:
    // A write that went nowhere, because the `role` parameter's `name` finds
    // nothing: `line` says so, once until the reason changes or a write goes through.
    void missed(const char* role, const char* name, const std::string& line);

    bool m_busy = false;
    fontis::MissedWriteNotice m_notice;
};
