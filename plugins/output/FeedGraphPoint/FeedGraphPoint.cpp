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
FeedGraphPoint::~FeedGraphPoint() = default;

int FeedGraphPoint::pointNumber() const {
    const FeedGraphPointParams* p = params();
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
    for (int i = 0; i < BindingCount; ++i) m_bindings[i].clear();
    m_ribbonBound = false;
}

void FeedGraphPoint::onGuiStatus() {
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
    refresh();
}

void FeedGraphPoint::afterSync() {
    fontis::setPointRanges(*this);
    findGraphContainer();
    makeBindings();
    m_ribbonBound = false;
}

void FeedGraphPoint::findGraphContainer() {
    m_graphContainer = KESTRA_NO_ID;
    const FeedGraphPointParams* p = params();
    if (p == nullptr) return;
    if (p->use_fontis_cont == 0) {
        CONTAINER named(p->graph_cont);
        m_graphContainer = named.valid() ? named.id() : getCurrentContainer();
        return;
    }
    // The field that names the container, next to the plug-in's own field.
    DataField* own = getField();
    DataNode* node = own != nullptr ? own->getParent() : nullptr;
    if (node == nullptr) node = getFontis();
    DataField* field = node != nullptr ? findOrCreateValue(node, p->fontis_cont) : nullptr;
    const std::string* name = field != nullptr ? field->getData(0) : nullptr;
    if (name == nullptr) return;
    CONTAINER named(name->c_str());
    if (named.valid()) m_graphContainer = named.id();
}

void FeedGraphPoint::bind(PLUGIN_PARAMETER& binding, const char* plugin, const char* format, int number) {
    char name[48];
    std::snprintf(name, sizeof name, format, number);
    if (binding.set_plugin_parameter(plugin, name) == 0) std::printf("Can not initialize plugin param %s\n", name);
}

void FeedGraphPoint::makeBindings() {
    for (int i = 0; i < BindingCount; ++i) m_bindings[i].clear();
    const int n = pointNumber();
    if (n >= 1 && n <= kGraphPoints) {
        bind(m_bindings[GraphX], "Graph", "X%d", n - 1);
        bind(m_bindings[GraphY], "Graph", "Y%d", n - 1);
    }
    if (n >= 1 && n <= kPatchPoints) {
        bind(m_bindings[PatchX], "2DPatch", "controlPointX_%d", n);
        bind(m_bindings[PatchY], "2DPatch", "controlPointY_%d", n);
    }
}

void FeedGraphPoint::onDataChange(const char* /*name*/, const char* value) {
    if (!m_initialised) onFunctionInit();
    const FeedGraphPointParams* p = params();
    if (p == nullptr) return;
    CONTAINER current(getCurrentContainer());
    if (!current.valid()) return;

    findGraphContainer();
    const int n = pointNumber();
    if (n < 1) return;
    CONTAINER graph(m_graphContainer);
    if (!graph.valid()) return;
    GEOMETRY geometry;
    graph.get_geometry(geometry);
    if (!geometry.valid()) return;

    float numbers[3] = {0, 0, 0};
    const int count = fontis::readNumberList(value != nullptr ? value : "", numbers, 3);
    float x = 0, y = 0, w = 0;
    bool hasX = false, hasY = false, hasW = false;
    switch (p->Format) {
        case feedgraphpoint::kFormatX:
            hasX = count >= 1;
            x = normalizeData(numbers[0], -1);
            break;
        case feedgraphpoint::kFormatY:
            hasY = count >= 1;
            y = normalizeData(numbers[0], -1);
            break;
        case feedgraphpoint::kFormatW:
            hasW = count >= 1;
            w = normalizeData(numbers[0], -1);
            break;
        case feedgraphpoint::kFormatXY:
            hasX = count >= 1;
            hasY = count >= 2;
            x = numbers[0];
            y = normalizeData(numbers[1], -1);
            break;
        default:
            hasX = hasY = hasW = count == 3;
            x = numbers[0];
            y = normalizeData(numbers[1], -1);
            w = normalizeData(numbers[2], -1);
            break;
    }
    auto write = [&](PLUGIN_PARAMETER& binding, bool given, float v) {
        if (!given) return;
        binding = v;
        geometry.set_params(binding);
    };

    const char* type = geometry.get_type();
    if (type == nullptr) return;
    if (std::strcmp(type, "Graph") == 0) {
        write(m_bindings[GraphX], hasX, x);
        write(m_bindings[GraphY], hasY, y);
    } else if (std::strcmp(type, "2DPatch") == 0) {
        write(m_bindings[PatchX], hasX, x);
        write(m_bindings[PatchY], hasY, y);
    } else if (std::strcmp(type, "2DRibbon") == 0) {
        feedgraphpoint::RibbonPointMessage message;
        message.xGiven = hasX ? 1 : 0;
        message.yGiven = hasY ? 1 : 0;
        message.wGiven = hasW ? 1 : 0;
        message.first = message.last = n - 1;
        message.x[0] = x;
        message.y[0] = y;
        message.w[0] = w;
        std::uint64_t reply = feedgraphpoint::kRibbonNotTaken;
        geometry.dispatcher(kDataCode, reinterpret_cast<std::uint64_t>(&message), &reply);
        if (reply == feedgraphpoint::kRibbonNotTaken) {
            // The ribbon did not take the point: write its parameters instead.
            if (n - 1 > kRibbonLastIndex) return;
            if (!m_ribbonBound) {
                bind(m_bindings[RibbonX], "2DRibbon", "controlPointX_%d", n);
                bind(m_bindings[RibbonY], "2DRibbon", "controlPointY_%d", n);
                bind(m_bindings[RibbonW], "2DRibbon", "controlPointW_%d", n);
                m_ribbonBound = true;
            }
            write(m_bindings[RibbonX], hasX, x);
            write(m_bindings[RibbonY], hasY, y);
            write(m_bindings[RibbonW], hasW, w);
        }
    } else {
        return;
    }
    _api__scene_redraw();
}

KESTRA_HANDLER_PLUGIN(FeedGraphPoint)
