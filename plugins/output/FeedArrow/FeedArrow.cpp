/*
 * Maps numbers from a field's value into the four coordinates of the Arrow geometry.
 * onFunctionInit binds four plug-in parameter handles by name, and onCleanup clears them.
 * onDataChange reads all four from the geometry and replaces the ones the value gives, after range
 * mapping. It then writes all four back and asks for a redraw. Range parameters are reapplied on
 * init, load and sync, and when a range parameter changes.
 */
#include "FeedArrow.h"

#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/NumberText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/plugin_parameter.h"

using feedarrow::FeedArrowParams;

namespace {
constexpr const char* kCoordinateNames[4] = {"Point1X", "Point1Y", "Point2X", "Point2Y"};
}

FeedArrow::FeedArrow() : m_coordinates(std::make_unique<PLUGIN_PARAMETER[]>(4)) {}
FeedArrow::~FeedArrow() = default;

void FeedArrow::onFunctionInit() {
    fontis::setPointRanges(*this);
    // A handle that fails to bind is reported, and the loop goes on with the others.
    for (int i = 0; i < 4; ++i)
        if (m_coordinates[i].set_plugin_parameter("Arrow", kCoordinateNames[i]) == 0)
            _kestraprintf("Can not initialize plugin param %s\n", kCoordinateNames[i]);
    // Refreshes on the first init, or on every init when refresh-always is set.
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedArrow::onLoad() { fontis::setPointRanges(*this); }

void FeedArrow::onCleanup() {
    for (int i = 0; i < 4; ++i) m_coordinates[i].clear();
}

void FeedArrow::onParam(Id id) {
    if (!fontis::isPointRangeParameter(id)) return;
    fontis::setPointRanges(*this);
    refresh();
}

void FeedArrow::afterSync() { fontis::setPointRanges(*this); }

void FeedArrow::onDataChange(const char* /*name*/, const char* value) {
    const FeedArrowParams* p = params();
    if (p == nullptr) return;
    CONTAINER container(getCurrentContainer());
    if (!container.valid()) return;
    GEOMETRY geometry;
    container.get_geometry(geometry);
    if (!geometry.valid()) return;

    // The point or points the value sets, and how many numbers that takes.
    int first = 0, wanted = 2;
    // Example: Point2 gives first 2 and wanted 2, so "5 7" fills Point2X and Point2Y. Point1&2
    // reads four numbers into all slots.
    if (p->Format == feedarrow::kPoint2)
        first = 2;
    else if (p->Format == feedarrow::kBothPoints)
        wanted = 4;

    float coordinates[4];
    for (int i = 0; i < 4; ++i) {
        geometry.get_params(m_coordinates[i]);
        coordinates[i] = m_coordinates[i].as_float();
    }
    double numbers[4];
    // read can be fewer than wanted; the remaining slots keep their geometry values.
    const int read = fontis::scanNumbers(value, numbers, wanted);
    // Only numbers from the value are mapped: a coordinate the value did not
    // give keeps the geometry's value, which is a position already.
    for (int i = 0; i < read; ++i) coordinates[first + i] = normalizeData(fontis::toFloat(numbers[i]), -1);

    // All four are written back, including the coordinates the value left unchanged.
    for (int i = 0; i < 4; ++i) {
        m_coordinates[i] = coordinates[i];
        geometry.set_params(m_coordinates[i]);
    }
    _api__scene_redraw();
}

KESTRA_HANDLER_PLUGIN(FeedArrow)
