#pragma once
// FeedGraphPoint: up to three numbers (X, Y, W) into one point of the "Graph",
// "2DPatch" or "2DRibbon" geometry of a container chosen by a parameter or
// named by a pool field. The ribbon is offered the point as a message first.

#include <cstdint>
#include <memory>

#include "FeedGraphPointParams.h"
#include "kestra/api/types.h"
#include "kestra/frame/TypedHandler.h"

class PLUGIN_PARAMETER;

class FeedGraphPoint : public kestra::frame::TypedHandler<FeedGraphPoint, feedgraphpoint::FeedGraphPointParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedGraphPoint", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    static const ShowRule kShowRules[2];

    FeedGraphPoint();
    ~FeedGraphPoint() override;

    void onFunctionInit() override;
    void onLoad() override;
    void onCleanup() override;
    void onGuiStatus() override;
    using kestraDataHandler::onDataChange;
    void onDataChange(const char* name, const char* value) override;

protected:
    void onParam(Id id) override;
    void afterSync() override;

private:
    // The point number: point_id + point_offset.
    int pointNumber() const;
    void findGraphContainer();
    void makeBindings();
    void bind(PLUGIN_PARAMETER& binding, const char* plugin, const char* format, int number);

    enum Binding { GraphX, GraphY, PatchX, PatchY, RibbonX, RibbonY, RibbonW, BindingCount };
    std::unique_ptr<PLUGIN_PARAMETER[]> m_bindings;
    kestra_id m_graphContainer = KESTRA_NO_ID;
    bool m_initialised = false;
    bool m_ribbonBound = false;
};
