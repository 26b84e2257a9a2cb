// FeedClick's handler: parameters, expressions, macros and its life cycle.
#include "FeedClick.h"

#include <algorithm>
#include <cstdio>

#include "ClickCycle.h"
#include "fontis/DataField.h"
#include "fontis_shared/SceneFunction.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedclick::cycle;

namespace {
constexpr std::uint64_t code(char a, char b, char c, char d) {
    return (std::uint64_t(std::uint8_t(a)) << 24) | (std::uint64_t(std::uint8_t(b)) << 16) |
           (std::uint64_t(std::uint8_t(c)) << 8) | std::uint64_t(std::uint8_t(d));
}
constexpr std::uint64_t kAclk = code('A', 'C', 'L', 'K');
constexpr std::uint64_t kRclk = code('R', 'C', 'L', 'K');
constexpr std::uint64_t kOver = code('O', 'V', 'E', 'R');

// One buffer holds every macro answer: each answer overwrites the one before and is cut to 511
// characters.
char g_answer[512];
char* answer(const char* fmt, auto... args) {
    std::snprintf(g_answer, sizeof g_answer, fmt, args...);
    return g_answer;
}
// Null for an invalid id; an empty string when the host gives no name.
char* answerName(kestra_id id) {
    if (_api__object_valid(id) == 0) return nullptr;
    const char* name = _api__container_get_name(id);
    return answer("%s", name ? name : "");
}
}  // namespace

// Each of the ten actions is bound to this instance. The instance takes the current cycle number
// and sends ACLK to FeedInteractive when one exists, then joins the shared list and the
// highest-behaviour value.
FeedClick::FeedClick()
    : m_actions{fontis::PluginAction(*this), fontis::PluginAction(*this), fontis::PluginAction(*this),
                fontis::PluginAction(*this), fontis::PluginAction(*this), fontis::PluginAction(*this),
                fontis::PluginAction(*this), fontis::PluginAction(*this), fontis::PluginAction(*this),
                fontis::PluginAction(*this)} {
    lastCycle = cycle().cycle;
    const kestra_id fi = interaction();
    if (fi != KESTRA_NO_ID) {
        std::uint64_t reply = 0;
        _api__function_dispatcher(fi, kAclk, 0, &reply);
    }
    cycle().instances.push_back(this);
    feedclick::recomputeHighestBehaviour();
}

// Leaves the shared cycle first. RCLK goes only to the cached function id, and only while it is
// still valid; interaction() is not called, so nothing is looked up here.
FeedClick::~FeedClick() {
    feedclick::forget(this);
    if (m_interaction != KESTRA_NO_ID && _api__object_valid(m_interaction) != 0) {
        std::uint64_t reply = 0;
        _api__function_dispatcher(m_interaction, kRclk, 0, &reply);
    }
}

const char* FeedClick::getPluginInfoText() {
    return "A few notes about the FeedClick plugin:\n"
           "\t\tIt uses the DROPINZ (like dropin) command to find out what was clicked.\n"
           "\t\tIn its arguments, you can write FT expressions , and available for you are these macros:\n"
           "\t\tContainer That holds the plugin:\n"
           "\t\t\t$(CONTAINER) = container where the plugin is located.\n"
           "\t\t\t$(CONTNAME) = same - just the name itself .\n"
           "\t\tExact Container that was clicked:\n"
           "\t\t\t$(SUB_CONTAINER) = id (might be several levels under the one that holds the plugin).\n"
           "\t\t\t$(SUB_CONTNAME) = same, only name.\n"
           "\t\tContainer that is the first child:\n"
           "\t\t\t$(CHILD) = INDEX!! of first level child under the plugin that the clicking acuured under.\n"
           "\t\t\t\t (even if the clicking happenes several levels under it)\n"
           "\t\t\t$(CHILDCONT) = id of that container.\n"
           "\t\t\t$(CHILDNAME) = same , just name.\n"
           "\t\tOther:\n"
           "\t\t\t$(CLICK_XY) = x and y coordinates of click.\n"
           "\t\t\t$(CLICK_LLZ) = long / lat / height of last click \n"
           "\t\t\t\t(meaning that if I clicked somewhere under a map, even an obect which is \n"
           "\t\t\t\tlocated under a map in kestra's tree, it returns the coordinates of that click).";
}

// Without parameters the behaviour counts as 0 and the mode as Simple.
std::int32_t FeedClick::behaviourValue() const { return params() ? params()->behaviour : 0; }
bool FeedClick::advanced() const { return params() && params()->settings == 1; }

// The cached id is kept while it is valid; otherwise sceneFunction is asked again, and its answer
// is stored even when there is none.
kestra_id FeedClick::interaction() {
    if (m_interaction != KESTRA_NO_ID && _api__object_valid(m_interaction) != 0) return m_interaction;
    m_interaction = fontis::sceneFunction("FeedInteractive");
    return m_interaction;
}

// first and last are inclusive, and texts is in Action order, so the indexes match. Without
// parameters nothing is parsed.
void FeedClick::parse(Action first, Action last) {
    const Params* p = params();
    if (p == nullptr) return;
    const char* texts[] = {p->mouseDown,  p->mouseDownChild, p->mouseUp,    p->mouseUpChild, p->Click,
                           p->ClickChild, p->Enter,          p->EnterChild, p->Leave,        p->LeaveChild};
    for (int a = first; a <= last; ++a) m_actions[a].parse(texts[a]);
}

// Every parameter change marks the field initialized. Example: changing Click reparses kDown to
// kClickChild, all six click-side expressions.
void FeedClick::onParam(Id id) {
    if (DataField* f = getField()) f->setDataInitialized(1);
    switch (id) {
        case Id::mouseDown:
        case Id::mouseDownChild:
        case Id::mouseUp:
        case Id::mouseUpChild:
        case Id::Click:
        case Id::ClickChild:
            parse(kDown, kClickChild);
            break;
        case Id::Enter:
        case Id::EnterChild:
            parse(kEnter, kEnterChild);
            break;
        case Id::Leave:
        case Id::LeaveChild:
            parse(kLeave, kLeaveChild);
            break;
        // Behaviour recomputes the shared highest value first; the four hover expressions are
        // parsed when any instance, not only this one, has behaviour 1 or more.
        case Id::behaviour:
            feedclick::recomputeHighestBehaviour();
            parse(kDown, kClickChild);
            if (cycle().highestBehaviour >= 1) parse(kEnter, kLeaveChild);
            break;
        default:
            break;
    }
}

// Load and data change take the behaviour path, which reparses every expression the current
// behaviour needs.
void FeedClick::onLoad() { onParam(Id::behaviour); }
void FeedClick::onDataChange(const char*, const char*) { onParam(Id::behaviour); }

void FeedClick::onFunctionInit() {
    onLoad();
    refreshOnStart();
}

// Only OVER is handled. The low 32 bits of data turn back into a signed child id, so the -1 that
// pick sends comes out as -1. over stays set until the next pick clears it.
void FeedClick::onDispatcher(std::uint64_t what, std::uint64_t data, std::uint64_t&) {
    if (what != kOver) return;
    over = true;
    childId = static_cast<std::int32_t>(static_cast<std::uint32_t>(data));
}

void FeedClick::run(Action action) { m_actions[action].run(0); }

char* FeedClick::parseMacro(const char* name) {
    const std::string_view n(name ? name : "");
    const kestra_id local = getLocalContainer();
    const auto& c = cycle();
    // Id answers are written as '#' followed by the number; invalid containers give null.
    if (n == "CONTAINER") return _api__object_valid(local) ? answer("#%d", int(local)) : nullptr;
    if (n == "CONTNAME") return answerName(local);
    if (n == "SUB_CONTAINER") return _api__object_valid(c.hitId) ? answer("#%d", int(c.hitId)) : nullptr;
    if (n == "SUB_CONTNAME") return answerName(c.hitId);
    // Gives the index of currentChild among the local container's direct children, counted from 0
    // in next order; null when it is not one of them.
    if (n == "CHILD") {
        kestra_id child = _api__container_get_sub_container_by_index(local, 0);
        for (int i = 0; child != KESTRA_NO_ID && _api__object_valid(child); ++i) {
            if (static_cast<std::int32_t>(child) == currentChild) return answer("%d", i);
            if (_api__container_next(&child) == 0) break;
        }
        return nullptr;
    }
    if (n == "CHILDNAME") return answerName(currentChild);
    if (n == "CHILDCONT") return _api__object_valid(currentChild) ? answer("#%d", int(currentChild)) : nullptr;
    // Reports moveX and moveY, which perFrame updates only in the behaviour-1 move check.
    if (n == "CLICK_XY") return answer("%d %d", int(c.moveX), int(c.moveY));
    // Unprojects the stored mouse point at the hit depth, using the hit object's matrix and the
    // render camera matrix; height - moveY turns the stored y around the window height first.
    if (n == "CLICK_LLZ") {
        if (_api__object_valid(c.hitId) == 0) return nullptr;
        float m[16], cam[16];
        double model[16], proj[16];
        _api__container_get_transformation_matrix(c.hitId, m);
        _api__get_camera_matrix(_api__get_cameraid(-1, "RENDERCAMERA", 91), cam);
        // The matrices are copied from float to double for the unproject call.
        for (int i = 0; i < 16; ++i) model[i] = m[i], proj[i] = cam[i];
        std::int32_t width = 0, height = 0;
        _api__kestra_get_window_size(&width, &height);
        const std::int32_t viewport[4] = {0, 0, width, height};
        double x = 0, y = 0, z = 0;
        kestraGL_gluUnProject(c.moveX, height - c.moveY, c.hitDepth, model, proj, viewport, &x, &y, &z);
        // Without a geo-reference the local point itself is the answer.
        double lon = x, lat = y, h = z;
        const kestra_vertex point{float(x), float(y), float(z)};
        if (_api__container_geo_rs2llzLocal(c.hitId, &point, &lon, &lat, &h) == 0) lon = x, lat = y, h = z;
        return answer("%.3f %.3f %.3f", lon, lat, h);
    }
    if (n == "SCENE") return answer("#%d", int(getLocalScene()));
    // Other names fall through to the base handler's macros.
    return kestraDataHandler::parseMacro(name);
}

KESTRA_HANDLER_PLUGIN(FeedClick)
