/*
 * Writes the numbers of the field's value into the point parameters of the geometry on the
 * container the plug-in acts on, then redraws the scene. onFunctionInit binds m_points to the
 * "Graph" parameters X0..X99 and Y0..Y99. The point ranges are reapplied at init, on load, after
 * sync and when a range parameter changes. Format reads the numbers as X values, Y values or X Y
 * pairs. Y values go through normalizeData, and Normalize first fits the data range to them.
 */
#include "FeedGraph.h"

#include <algorithm>
#include <cstdio>

#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/NumberText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/plugin_parameter.h"

using feedgraph::FeedGraphParams;

FeedGraph::FeedGraph() = default;
FeedGraph::~FeedGraph() = default;

void FeedGraph::onFunctionInit() {
    fontis::setPointRanges(*this);
    m_points.clear();
    // 200 bindings: X0..X99 at indexes 0..99, Y0..Y99 at 100..199.
    m_points.resize(2 * kPoints);
    char name[16];
    for (int i = 0; i < kPoints; ++i) {
        std::snprintf(name, sizeof name, "X%d", i);
        m_points[static_cast<std::size_t>(i)].set_plugin_parameter("Graph", name);
        std::snprintf(name, sizeof name, "Y%d", i);
        m_points[static_cast<std::size_t>(kPoints + i)].set_plugin_parameter("Graph", name);
    }
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedGraph::onLoad() { fontis::setPointRanges(*this); }

void FeedGraph::onCleanup() { m_points.clear(); }

void FeedGraph::onParam(Id id) {
    if (fontis::isPointRangeParameter(id)) {
        fontis::setPointRanges(*this);
        refresh();
    } else if (id == Id::normalize) {
        refresh();
    }
}

void FeedGraph::afterSync() { fontis::setPointRanges(*this); }

void FeedGraph::onDataChange(const char* /*name*/, const char* value) {
    FeedGraphParams* p = params();
    // There are no bindings before onFunctionInit or after onCleanup, so nothing is written then.
    if (p == nullptr || m_points.empty()) return;
    CONTAINER container(getCurrentContainer());
    if (!container.valid()) return;
    GEOMETRY geometry;
    container.get_geometry(geometry);
    if (!geometry.valid()) return;

    float numbers[kMaxNumbers];
    const int count = fontis::readNumberList(value != nullptr ? value : "", numbers, kMaxNumbers);
    const int format = p->Format;

    // The automatic range: over every number, or over the Y of each pair.
    if (p->normalize != 0 && format != feedgraph::kFormatX) {
        const int first = format == feedgraph::kFormatXY ? 1 : 0;
        const int step = format == feedgraph::kFormatXY ? 2 : 1;
        // With X Y pairs and 5 numbers, used is 4 and the Y values are numbers 1 and 3; the odd
        // last number is left out.
        const int used = format == feedgraph::kFormatXY ? count / 2 * 2 : count;
        // No numbers: there is no range to fit, and the old one stays.
        if (used > first) {
            float low = numbers[first], high = numbers[first];
            for (int i = first; i < used; i += step) {
                low = std::min(low, numbers[i]);
                high = std::max(high, numbers[i]);
            }
            p->dataMin = low;
            p->dataMax = high;
            // The ranges are reapplied before the writes below, so the Y values use the new range.
            fontis::setPointRanges(*this);
        }
    }

    auto write = [&](PLUGIN_PARAMETER& point, float v) {
        point = v;
        geometry.set_params(point);
    };
    if (format == feedgraph::kFormatXY) {
        // Seven numbers make 3 pairs; more than 100 pairs are cut to 100.
        const int pairs = std::min(count / 2, kPoints);
        for (int j = 0; j < pairs; ++j) {
            write(m_points[static_cast<std::size_t>(j)], numbers[2 * j]);
            write(m_points[static_cast<std::size_t>(kPoints + j)], normalizeData(numbers[2 * j + 1], -1));
        }
    } else {
        // Numbers past the hundredth are ignored.
        const int n = std::min(count, kPoints);
        for (int i = 0; i < n; ++i) {
            if (format == feedgraph::kFormatX)
                write(m_points[static_cast<std::size_t>(i)], numbers[i]);
            else
                write(m_points[static_cast<std::size_t>(kPoints + i)], normalizeData(numbers[i], -1));
        }
    }
    _api__scene_redraw();
}

KESTRA_HANDLER_PLUGIN(FeedGraph)
