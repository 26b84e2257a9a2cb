#pragma once
// FeedGraphPoint: up to three numbers (X, Y, W) into one point of the "Graph",
// "2DPatch" or "2DRibbon" geometry of a container chosen by a parameter or
// named by a pool field. The ribbon is offered the point as a message first.

#include <cstdint>
#include <memory>

#include "FeedGraphPointParams.h"
#include "kestra/api/types.h"
#include "kestra/frame/TypedHandler.h"

class GEOMETRY;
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

    // The numbers a value gives the point, by the Format parameter.
    struct PointValues {
        float x = 0, y = 0, w = 0;
        bool hasX = false, hasY = false, hasW = false;
    };
    PointValues readPoint(int format, const char* value);
    // Writes the point into the geometry by its type; false when nothing was
    // written that needs a redraw.
    bool writePoint(GEOMETRY& geometry, const PointValues& point, int n);
    // The ribbon is offered the point as a message first, then its
    // parameters are written.
    bool writeRibbonPoint(GEOMETRY& geometry, const PointValues& point, int n);
    // A given number into one bound parameter of the geometry.
    void writeBound(GEOMETRY& geometry, int binding, bool given, float value);

    enum Binding { GraphX, GraphY, PatchX, PatchY, RibbonX, RibbonY, RibbonW, BindingCount };
    std::unique_ptr<PLUGIN_PARAMETER[]> m_bindings;
    kestra_id m_graphContainer = KESTRA_NO_ID;
    bool m_initialised = false;
    bool m_ribbonBound = false;
};
