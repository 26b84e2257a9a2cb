#include "FeedDirector.h"

#include <cstring>

#include "fontis_shared/HandlerSupport.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"

void FeedDirector::onDataChange(const char* /*name*/, const char* value) {
    const auto* p = params();
    const kestra_id container = getCurrentContainer();
    if (p == nullptr || value == nullptr || !fontis::hostObjectValid(container)) return;
    const kestra_id director =
        p->UseContainer != 0
            ? _api__get_director_for_container(container)
            : _api__stage_find_director_by_name(_api__stage_get_local_id(), p->Director != nullptr ? p->Director : "");
    if (!fontis::hostObjectValid(director)) return;
    if (std::strcmp(value, "START") == 0)
        _api__director_start_animation(director);
    else if (std::strcmp(value, "STOP") == 0)
        _api__director_stop_animation(director, 1);
    else if (std::strcmp(value, "CONT") == 0)
        _api__director_continue_animation(director);
    else if (std::strcmp(value, "START_REV") == 0)
        _api__kestra_send_error("DIRECTOR::start_animation_rev Not implemented in KESTRA3");
    else if (std::strcmp(value, "CONT_REV") == 0)
        _api__kestra_send_error("DIRECTOR::continue_animation_rev Not implemented in KESTRA3");
}

KESTRA_HANDLER_PLUGIN(FeedDirector)
