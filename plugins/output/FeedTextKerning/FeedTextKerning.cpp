/*
 * Turns each incoming value into a kerning number: its leading number, else 1.0. The number goes
 * into a binding to the Text plug-in's "kerning" parameter. The binding is passed to the current
 * container's geometry, which is rebuilt if RebuildNow is set, and then the scene is redrawn. The
 * binding exists only between onFunctionInit and onCleanup; values outside that span are ignored.
 * An 'RBLD' dispatcher message sets RebuildNow.
 */
#include "FeedTextKerning.h"

#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/NumberText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/plugin_parameter.h"

using feedtextkerning::FeedTextKerningParams;

namespace {
constexpr std::uint64_t kRebuildCode = kestra::frame::code('R', 'B', 'L', 'D');
}

FeedTextKerning::FeedTextKerning() = default;
FeedTextKerning::~FeedTextKerning() = default;

float FeedTextKerning::kerningOf(const char* value) {
    // k starts at 1.0, so a value with no leading number keeps that kerning.
    double k = 1.0;
    fontis::scanNumbers(value, &k, 1);
    return fontis::toFloat(k);
}

void FeedTextKerning::onFunctionInit() {
    // Each init makes a new binding, which replaces any earlier one.
    m_binding = std::make_unique<PLUGIN_PARAMETER>("Text", "kerning");
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedTextKerning::onCleanup() { m_binding.reset(); }

void FeedTextKerning::onDataChange(const char* /*name*/, const char* value) {
    const FeedTextKerningParams* p = params();
    if (p == nullptr || !m_binding) return;
    *m_binding = kerningOf(value);
    CONTAINER container(getCurrentContainer());
    if (!container.valid()) return;
    GEOMETRY geometry;
    container.get_geometry(geometry);
    geometry.set_params(*m_binding);
    if (p->RebuildNow != 0) geometry.rebuild();
    _api__scene_redraw();
}

void FeedTextKerning::onDispatcher(std::uint64_t code, std::uint64_t data, std::uint64_t& /*reply*/) {
    if (code != kRebuildCode) return;
    if (FeedTextKerningParams* p = params()) p->RebuildNow = static_cast<std::int32_t>(data);
}

KESTRA_HANDLER_PLUGIN(FeedTextKerning)
