/*
 * Writes up to three numbers, X, Y and W, from the field into one point of the geometry on a graph
 * container, and redraws when writePoint returns true. The container is graph_cont, falling back
 * to the current one, or, with use_fontis_cont, the container named by a pool field next to the
 * plug-in's field. The point number is point_id plus point_offset. makeBindings binds the Graph
 * and 2DPatch parameters for it ahead of time. Ribbon parameters are bound on first use, and
 * m_ribbonBound is cleared whenever the container or the point may change.
 */
#include "FeedGraphPoint.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "RibbonPointMessage.h"
#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/NumberText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/geometry.h"
#include "kestra/wrappers/plugin_parameter.h"

using feedgraphpoint::FeedGraphPointParams;

namespace {

constexpr std::uint64_t kDataCode = kestra::frame::code('D', 'A', 'T', 'A');
// Points each geometry binds: the graph's first 50, the patch's 40, the ribbon's 301.
constexpr int kGraphPoints = 50;
constexpr int kPatchPoints = 40;
constexpr int kRibbonLastIndex = 300;

}  // namespace

// clang-format off
const FeedGraphPoint::ShowRule FeedGraphPoint::kShowRules[2] = {
    {Id::graph_cont, [](const FeedGraphPointParams& p) { return p.use_fontis_cont == 0; }},
    {Id::fontis_cont, [](const FeedGraphPointParams& p) { return p.use_fontis_cont != 0; }},
};
// clang-format on

FeedGraphPoint::FeedGraphPoint() : m_bindings(std::make_unique<PLUGIN_PARAMETER[]>(BindingCount)) {}
// Defined here rather than in the header, because std::unique_ptr of the forward-declared
// PLUGIN_PARAMETER needs the complete type where it is destroyed.
FeedGraphPoint::~FeedGraphPoint() = default;

int FeedGraphPoint::pointNumber() const {
    const FeedGraphPointParams* p = params();
    // Missing parameters give 0, which onDataChange treats as no point.
    return p == nullptr ? 0 : p->point_id + p->point_offset;
}

void FeedGraphPoint::onFunctionInit() {
    fontis::setPointRanges(*this);
    findGraphContainer();
    makeBindings();
    m_initialised = true;
    if (IDataHandlerImpl::IsRefreshAlways() || getFirstTime()) {
        refresh();
        setFirstTime(false);
    }
}

void FeedGraphPoint::onLoad() { fontis::setPointRanges(*this); }

void FeedGraphPoint::onCleanup() {
    // Ribbon bindings are cleared too, so the flag is reset to bind them again.
    for (int i = 0; i < BindingCount; ++i) m_bindings[i].clear();
    m_ribbonBound = false;
}

void FeedGraphPoint::onGuiStatus() {
    // Sends show state 0 for ContType and RemoteContainer before the base class sends its own
    // status.
    evSendGuiParameterShow("ContType", 0);
    evSendGuiParameterShow("RemoteContainer", 0);
    TypedHandler::onGuiStatus();
}

void FeedGraphPoint::onParam(Id id) {
    switch (id) {
        case Id::use_fontis_cont:
        case Id::graph_cont:
        case Id::fontis_cont:
            findGraphContainer();
            m_ribbonBound = false;
            break;
        case Id::point_id:
        case Id::point_offset:
            makeBindings();
            m_ribbonBound = false;
            break;
        default:
            if (fontis::isPointRangeParameter(id)) fontis::setPointRanges(*this);
            break;
    }
    // Every parameter change ends with a refresh, whichever branch ran.
    refresh();
}

void FeedGraphPoint::afterSync() {
    fontis::setPointRanges(*this);
    findGraphContainer();
    makeBindings();
    m_ribbonBound = false;
}

void FeedGraphPoint::findGraphContainer() {
    // Reset first, so a failed lookup leaves no container and onDataChange returns.
    m_graphContainer = KESTRA_NO_ID;
    const FeedGraphPointParams* p = params();
    if (p == nullptr) return;
    if (p->use_fontis_cont == 0) {
        CONTAINER named(p->graph_cont);
        // A graph_cont that names no valid container falls back to the container the plug-in acts
        // on.
        m_graphContainer = named.valid() ? named.id() : getCurrentContainer();
        return;
    }
    // The field that names the container, next to the plug-in's own field.
    DataField* own = getField();
    DataNode* node = own != nullptr ? own->getParent() : nullptr;
    // Without a parent node the lookup starts at the pool object from getFontis.
    if (node == nullptr) node = getFontis();
    DataField* field = node != nullptr ? findOrCreateValue(node, p->fontis_cont) : nullptr;
    const std::string* name = field != nullptr ? field->getData(0) : nullptr;
    // A field with no text leaves the container unset.
    if (name == nullptr) return;
    CONTAINER named(name->c_str());
    if (named.valid()) m_graphContainer = named.id();
}

void FeedGraphPoint::bind(PLUGIN_PARAMETER& binding, const char* plugin, const char* format, int number) {
    char name[48];
    std::snprintf(name, sizeof name, format, number);
    // A failed binding is only printed, and the code goes on.
    if (binding.set_plugin_parameter(plugin, name) == 0) std::printf("Can not initialize plugin param %s\n", name);
}

void FeedGraphPoint::makeBindings() {
    for (int i = 0; i < BindingCount; ++i) m_bindings[i].clear();
    const int n = pointNumber();
    // Graph points 1..50 bind X and Y at n - 1, so point 1 binds X0 and Y0.
    if (n >= 1 && n <= kGraphPoints) {
        bind(m_bindings[GraphX], "Graph", "X%d", n - 1);
        bind(m_bindings[GraphY], "Graph", "Y%d", n - 1);
    }
    // 2DPatch points 1..40 keep n itself, so point 3 binds controlPointX_3.
    if (n >= 1 && n <= kPatchPoints) {
        bind(m_bindings[PatchX], "2DPatch", "controlPointX_%d", n);
        bind(m_bindings[PatchY], "2DPatch", "controlPointY_%d", n);
    }
}

void FeedGraphPoint::onDataChange(const char* /*name*/, const char* value) {
    // A value that arrives before onFunctionInit runs it first.
    if (!m_initialised) onFunctionInit();
    const FeedGraphPointParams* p = params();
    if (p == nullptr) return;
    CONTAINER current(getCurrentContainer());
    if (!current.valid()) return;

    // The container is looked up on every value, so a new name in the pool field takes effect at
    // once.
    findGraphContainer();
    const int n = pointNumber();
    if (n < 1) return;
    CONTAINER graph(m_graphContainer);
    if (!graph.valid()) return;
    GEOMETRY geometry;
    graph.get_geometry(geometry);
    if (!geometry.valid()) return;

    if (writePoint(geometry, readPoint(p->Format, value), n)) _api__scene_redraw();
}

FeedGraphPoint::PointValues FeedGraphPoint::readPoint(int format, const char* value) {
    float numbers[3] = {0, 0, 0};
    const int count = fontis::readNumberList(value != nullptr ? value : "", numbers, 3);
    PointValues point;
    switch (format) {
        case feedgraphpoint::kFormatX:
            point.hasX = count >= 1;
            // A lone X goes through normalizeData, while in the pair and triple formats X is taken
            // as it comes.
            point.x = normalizeData(numbers[0], -1);
            break;
        case feedgraphpoint::kFormatY:
            point.hasY = count >= 1;
            point.y = normalizeData(numbers[0], -1);
            break;
        case feedgraphpoint::kFormatW:
            point.hasW = count >= 1;
            point.w = normalizeData(numbers[0], -1);
            break;
        case feedgraphpoint::kFormatXY:
            point.hasX = count >= 1;
            point.hasY = count >= 2;
            point.x = numbers[0];
            point.y = normalizeData(numbers[1], -1);
            break;
        default:
            // The triple format needs exactly three numbers; with two, nothing is marked given.
            point.hasX = point.hasY = point.hasW = count == 3;
            point.x = numbers[0];
            point.y = normalizeData(numbers[1], -1);
            point.w = normalizeData(numbers[2], -1);
            break;
    }
    return point;
}

void FeedGraphPoint::writeBound(GEOMETRY& geometry, int binding, bool given, float value) {
    // A number that was not given leaves the parameter as it was.
    if (!given) return;
    m_bindings[binding] = value;
    geometry.set_params(m_bindings[binding]);
}

bool FeedGraphPoint::writePoint(GEOMETRY& geometry, const PointValues& point, int n) {
    const char* type = geometry.get_type();
    if (type == nullptr) return false;
    if (std::strcmp(type, "Graph") == 0) {
        writeBound(geometry, GraphX, point.hasX, point.x);
        writeBound(geometry, GraphY, point.hasY, point.y);
        return true;
    }
    if (std::strcmp(type, "2DPatch") == 0) {
        writeBound(geometry, PatchX, point.hasX, point.x);
        writeBound(geometry, PatchY, point.hasY, point.y);
        return true;
    }
    if (std::strcmp(type, "2DRibbon") == 0) return writeRibbonPoint(geometry, point, n);
    return false;
}

bool FeedGraphPoint::writeRibbonPoint(GEOMETRY& geometry, const PointValues& point, int n) {
    feedgraphpoint::RibbonPointMessage message;
    message.xGiven = point.hasX ? 1 : 0;
    message.yGiven = point.hasY ? 1 : 0;
    message.wGiven = point.hasW ? 1 : 0;
    // first and last are both n - 1, so the message carries one point at its zero-based index.
    message.first = message.last = n - 1;
    message.x[0] = point.x;
    message.y[0] = point.y;
    message.w[0] = point.w;
    // The reply starts at kRibbonNotTaken; if the dispatcher leaves it there, the parameters are
    // written instead.
    std::uint64_t reply = feedgraphpoint::kRibbonNotTaken;
    // The message's address is passed as an integer and is valid only during this call.
    geometry.dispatcher(kDataCode, reinterpret_cast<std::uint64_t>(&message), &reply);
    if (reply != feedgraphpoint::kRibbonNotTaken) return true;
    // The ribbon did not take the point: write its parameters instead.
    if (n - 1 > kRibbonLastIndex) return false;
    // The ribbon parameters are bound once for the current n; onParam, afterSync and onCleanup
    // clear the flag when n or the container may change.
    if (!m_ribbonBound) {
        bind(m_bindings[RibbonX], "2DRibbon", "controlPointX_%d", n);
        bind(m_bindings[RibbonY], "2DRibbon", "controlPointY_%d", n);
        bind(m_bindings[RibbonW], "2DRibbon", "controlPointW_%d", n);
        m_ribbonBound = true;
    }
    writeBound(geometry, RibbonX, point.hasX, point.x);
    writeBound(geometry, RibbonY, point.hasY, point.y);
    writeBound(geometry, RibbonW, point.hasW, point.w);
    return true;
}

KESTRA_HANDLER_PLUGIN(FeedGraphPoint)
