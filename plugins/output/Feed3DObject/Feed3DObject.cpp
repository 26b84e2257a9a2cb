#include "Feed3DObject.h"

#include <cstdio>

#include "ObjectName.h"
#include "fontis/HostCommandGuard.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

using feed3dobject::Feed3DObjectParams;

namespace {

// Shared by every instance in the process: values that arrive while one
// instance sends its command are dropped.
bool g_busy = false;

// True when the host's "Geometry" pool holds the object.
bool geometryPoolHas(const std::string& name) {
    static int32_t kind = -1;
    if (kind < 0 && _api__pool_get_pool("Geometry", &kind) == 0) kind = -1;
    return kind >= 0 && _api__pool_item_exist(kind, name.c_str(), nullptr) != 0;
}

std::string text(const char* s) { return s != nullptr ? s : ""; }

}  // namespace

void Feed3DObject::onInit() {
    TypedHandler::onInit();
    IDataHandlerImpl::init();
}

void Feed3DObject::onFunctionInit() {
    m_lastNames.clear();
    refreshOnStart();
}

void Feed3DObject::onDataChange(const char* /*name*/, const char* value) {
    const Feed3DObjectParams* p = params();
    const kestra_id container = getCurrentContainer();
    if (p == nullptr || g_busy || !fontis::hostObjectValid(container)) return;
    // Blanks become "_" before the pool is asked and the last name compared,
    // so "red car" finds "red_car" and the same value is not sent twice.
    std::string object = feed3dobject::objectName(text(p->Prefix), p->isFolder != 0, text(value), text(p->Suffix));
    const std::string fallback = feed3dobject::objectName("", false, text(p->DefaultObject), "");
    if (!fallback.empty() && !geometryPoolHas(object)) object = fallback;
    const int id = static_cast<int>(container);
    const auto last = m_lastNames.find(id);
    if (last != m_lastNames.end() && last->second == object) return;
    if (const char* problem = fontis::hostCommandValueProblem(object)) {
        std::printf("Feed3DObject: %s\n", problem);
        return;
    }
    fontis::BusyScope busy(g_busy);
    const std::string command = "-1 #" + std::to_string(id) + "*GEOM SET GEOM*" + object;
    const char* answer = nullptr;
    _api__kestra_send_command(command.c_str(), &answer);
    if (p->StartAnimation != 0) {
        kestra_id director = KESTRA_NO_ID;
        if (_api__container_get_director(container, &director) != 0 && fontis::hostObjectValid(director))
            _api__director_start_animation(director);
    }
    m_lastNames[id] = object;
    _api__scene_redraw();
}

KESTRA_HANDLER_PLUGIN(Feed3DObject)
