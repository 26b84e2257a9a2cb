// FeedHyperlink's handler: parameters, expressions, macros, messages, the
// input callbacks and the reset of the shared drag state.
#include "FeedHyperlink.h"

#include <cstdio>
#include <string_view>

#include "HyperlinkShared.h"
#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis/HostCommandGuard.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feedhyperlink::shared;

namespace feedhyperlink {
// One drag state serves every FeedHyperlink instance in the process.
DragShared& shared() {
    static DragShared state;
    return state;
}
}  // namespace feedhyperlink

namespace {
constexpr std::uint64_t code(char a, char b, char c, char d) {
    return (std::uint64_t(std::uint8_t(a)) << 24) | (std::uint64_t(std::uint8_t(b)) << 16) |
           (std::uint64_t(std::uint8_t(c)) << 8) | std::uint64_t(std::uint8_t(d));
}
// Macro answers share this buffer, cut to 255 characters; each answer overwrites the last.
char g_answer[256];
char* answer(const char* fmt, auto... args) {
    std::snprintf(g_answer, sizeof g_answer, fmt, args...);
    return g_answer;
}
}  // namespace

FeedHyperlink::FeedHyperlink()
    : m_actions{fontis::PluginAction(*this), fontis::PluginAction(*this), fontis::PluginAction(*this),
                fontis::PluginAction(*this), fontis::PluginAction(*this), fontis::PluginAction(*this),
                fontis::PluginAction(*this), fontis::PluginAction(*this)} {}

FeedHyperlink::~FeedHyperlink() {
    // A drag that ends with its instance (a scene unloaded mid-drag) must not
    // leave a dangling dragger or a depth that blocks farther instances.
    auto& s = shared();
    if (s.dragging == this) {
        s.dragging = nullptr;
        s.nearestDragDepth = feedhyperlink::kFarthest;
    }
    // lastDragging is cleared on its own, since it can name this instance when dragging does not.
    if (s.lastDragging == this) s.lastDragging = nullptr;
}

// Sets m_parsed, then reparses the eight action texts one by one through onParam.
void FeedHyperlink::parseAll() {
    m_parsed = true;
    for (Id id : {Id::mouseDownAction, Id::mouseUpAction, Id::mouseEnterAction, Id::mouseLeaveAction,
                  Id::mouseMoveAction, Id::mouseOverAction, Id::mouseDragAction, Id::mouseDropAction})
        onParam(id);
    onParam(Id::searchChildren);
}

void FeedHyperlink::onLoad() { parseAll(); }

void FeedHyperlink::onFunctionInit() { refreshOnStart(); }

// A data change only clears m_parsed; nothing is reparsed here.
void FeedHyperlink::onDataChange(const char*, const char*) { m_parsed = false; }

// The index is the Id's distance from mouseDownAction, so the eight action Ids must stay
// consecutive and in texts order; mouseLeaveAction, for example, gives 3. Other Ids are ignored.
void FeedHyperlink::onParam(Id id) {
    const Params* p = params();
    if (p == nullptr) return;
    const char* texts[kActionCount] = {p->mouseDownAction, p->mouseUpAction,   p->mouseEnterAction, p->mouseLeaveAction,
                                       p->mouseMoveAction, p->mouseOverAction, p->mouseDragAction,  p->mouseDropAction};
    const int index = static_cast<int>(id) - static_cast<int>(Id::mouseDownAction);
    if (index >= 0 && index < kActionCount) m_actions[index].parse(texts[index]);
}

void FeedHyperlink::onButton(Id id) {
    if (id != Id::reset) return;
    m_overIndex = -1;
    m_over = m_pressedHere = false;
    m_overContainer = m_leftContainer = KESTRA_NO_ID;
}

// reply stays 0 unless an EVEN code arrives; EVEN answers 1 for any data, even when it reparses
// nothing because data is out of range.
void FeedHyperlink::onDispatcher(std::uint64_t what, std::uint64_t data, std::uint64_t& reply) {
    reply = 0;
    if (what == code('E', 'V', 'E', 'N')) {
        const auto which = static_cast<std::int64_t>(data);
        // Data 0 to 7 reparses one action. A 32-bit -1 sent as 0xFFFFFFFF reads as 4294967295, not
        // -1, so both forms are checked to select all eight.
        if (which >= 0 && which < kActionCount)
            onParam(static_cast<Id>(static_cast<int>(Id::mouseDownAction) + which));
        else if (which == -1 || data == 0xFFFFFFFFu)
            for (int i = 0; i < kActionCount; ++i) onParam(static_cast<Id>(static_cast<int>(Id::mouseDownAction) + i));
        reply = 1;
    } else if (what == code('F', 'I', 'E', 'L')) {
        // A plain refresh notice: the reply the frame writes afterwards is left alone.
        refresh();
        m_parsed = false;
    }
}

// The field name is sent at most once per instance: the flag is set before the checks, so a
// rejected or empty name is never tried again.
void FeedHyperlink::run(Action action) {
    if (!m_fieldNameSent) {
        m_fieldNameSent = true;
        const char* name = getFieldName();
        const char* problem = name ? fontis::hostCommandValueProblem(name) : nullptr;
        if (problem != nullptr) {
            std::printf("FeedHyperlink: field name not sent: %s\n", problem);
        } else if (name != nullptr && *name != '\0') {
            char command[256];
            std::snprintf(command, sizeof command, "0 #%d*FUNCTION*FeedHyperlink*FieldName SET %s",
                          int(getLocalContainer()), name);
            const char* reply = nullptr;
            _api__kestra_send_command(command, &reply);
        }
    }
    m_actions[action].run(0);
}

// Nothing happens without a pool; otherwise the named value field is found or created and set to
// text.
void FeedHyperlink::publish(const char* name, const char* text) {
    Fontis* pool = getFontis();
    if (pool == nullptr) return;
    if (DataField* field = findOrCreateValue(pool, name)) field->setData(text);
}

// shiftHeld follows presses and releases of key 16 and is shared by all instances.
void FeedHyperlink::onKey(kestra::frame::KeyEvent& e) {
    if (e.key == 16) shared().shiftHeld = e.pressed != 0;
}

// Runs the press action before marking the press as begun here.
void FeedHyperlink::onTouchHit() {
    run(kPress);
    m_pressedHere = true;
}

char* FeedHyperlink::parseMacro(const char* name) {
    const std::string_view n(name ? name : "");
    // CONTAINER and CONTNAME need a valid hovered container; CHILD always answers, and gives -1
    // after a reset.
    const bool valid = m_overContainer != KESTRA_NO_ID && _api__object_valid(m_overContainer) != 0;
    if (n == "CONTAINER") return valid ? answer("#%d", int(m_overContainer)) : nullptr;
    if (n == "CONTNAME") {
        if (!valid) return nullptr;
        const char* text = _api__container_get_name(m_overContainer);
        return answer("%s", text ? text : "");
    }
    if (n == "CHILD") return answer("%d", int(m_overIndex));
    if (n == "SCENE") return answer("#%d", int(getLocalScene()));
    // CLICK_X and CLICK_Y give one coordinate each, from the same mouse query as CLICK_XY.
    if (n == "CLICK_XY" || n == "CLICK_X" || n == "CLICK_Y") {
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        _api__kestra_query_mouse_pos(0, &x, &y);  // y from the bottom already
        _api__kestra_get_window_size(&w, &h);
        if (n == "CLICK_XY") return answer("%d %d", int(x), int(y));
        return answer("%d", int(n == "CLICK_X" ? x : y));
    }
    return kestraDataHandler::parseMacro(name);
}

KESTRA_HANDLER_PLUGIN(FeedHyperlink)
