#pragma once
// FeedActionTable: runs the action of the first of twenty value-action pairs
// whose value matches the field's value, or the default action.

#include <memory>
#include <vector>

#include "FeedActionTableParams.h"
#include "fontis_shared/PluginAction.h"
#include "kestra/frame/TypedHandler.h"

class FeedActionTable : public kestra::frame::TypedHandler<FeedActionTable, feedactiontable::FeedActionTableParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedActionTable", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    FeedActionTable();

    unsigned int getPluginFlags() override { return 1; }
    void onLoad() override;
    void onFunctionInit() override;
    // One value: the matching action for the current item. Several elements
    // go through the library's per-child delivery.
    void onDataChange(const char* name, const char* value) override;
    void onDataChange(const char* name, DataValueList& values, int from, int to) override;

protected:
    void onParam(Id id) override;

private:
    void parseEntry(int entry);
    void parseAll();

    std::vector<std::unique_ptr<fontis::PluginAction>> m_actions;  // 20 pairs, then the default
    bool m_busy = false;
};
