#pragma once
// FeedGraph: a list of up to 200 numbers as the points X0-X99 and Y0-Y99 of
// the "Graph" geometry on the container it acts on; X values as they come, Y
// values through the range mapping, which Normalize fits to the values.

#include <memory>
#include <vector>

#include "FeedGraphParams.h"
#include "kestra/frame/TypedHandler.h"

class PLUGIN_PARAMETER;

class FeedGraph : public kestra::frame::TypedHandler<FeedGraph, feedgraph::FeedGraphParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedGraph", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static constexpr int kPoints = 100;
    static constexpr int kMaxNumbers = 200;

    FeedGraph();
    ~FeedGraph() override;

    void onFunctionInit() override;
    void onLoad() override;
    void onCleanup() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;
    void afterSync() override;

private:
    // X0..X99 then Y0..Y99.
    std::vector<PLUGIN_PARAMETER> m_points;
};
