// Editor calls (recorded in the GUI log for the calling instance), container
// visibility, and the switch for run-time bound functions.
#include <map>
#include <set>
#include <string>

#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/stand_in.h"

using namespace kestra::host;

namespace {

// Null becomes the empty text here, not "(null)", because the text is stored as the record's name.
const char* safe(const char* s) { return s ? s : ""; }

// Holds the functions switched off; a name not in the set counts as available.
std::set<std::string>& soft_bindings_off() {
    static auto* off = new std::set<std::string>();
    return *off;
}

// Holds the open value last set for each container; a container that was never set reads 0.
std::map<Id, int32_t>& open_flags() {
    static auto* m = new std::map<Id, int32_t>();
    return *m;
}

// Each editor call is logged, then appended to the GUI log under the calling instance, and always
// returns 1.
int32_t gui(const char* call, const std::string& name = "", int32_t value = 0) {
    State& s = state();
    s.record(call, "%s,%d", name.c_str(), value);
    s.gui_log.push_back(GuiRecord{s.current().instance, call, name, value, {}});
    return 1;
}

}  // namespace

namespace kestra::host {

void StandIn::set_soft_binding(const std::string& function, bool available) {
    if (available)
        soft_bindings_off().erase(function);
    else
        soft_bindings_off().insert(function);
}

}  // namespace kestra::host

extern "C" {

int32_t _api__gui_tree_editor_update(void) { return gui("_api__gui_tree_editor_update"); }

int32_t _api__gui_container_editor_update(kestra_id container) {
    return gui("_api__gui_container_editor_update", "", int32_t(container));
}

int32_t _api__gui_container_editor_recompute(kestra_id container) {
    return gui("_api__gui_container_editor_recompute", "", int32_t(container));
}

int32_t _api__gui_container_set_open(kestra_id container, int32_t open) {
    // An unknown container is refused without being logged; a known one is logged with its id
    // written as text.
    if (!state().container(container)) return 0;
    open_flags()[container] = open;
    return gui("_api__gui_container_set_open", std::to_string(int32_t(container)), open);
}

int32_t _api__gui_container_get_open(kestra_id container) {
    state().record("_api__gui_container_get_open", "%d", int32_t(container));
    auto it = open_flags().find(container);
    // Returns the value exactly as set, not reduced to 0 or 1: setting 5 reads back 5.
    return it == open_flags().end() ? 0 : it->second;
}

int32_t _api__gui_send_error_msg(const char* text) { return gui("_api__gui_send_error_msg", safe(text)); }
int32_t _api__gui_send_info_msg(const char* text) { return gui("_api__gui_send_info_msg", safe(text)); }
int32_t _api__gui_send_command_rebuild_controllist(void) { return gui("_api__gui_send_command_rebuild_controllist"); }
int32_t _api__gui_send_command(const char* command) { return gui("_api__gui_send_command", safe(command)); }
int32_t _api__gui_show_working_dialog(const char* text) { return gui("_api__gui_show_working_dialog", safe(text)); }
int32_t _api__gui_close_working_dialog(void) { return gui("_api__gui_close_working_dialog"); }

int32_t _api__container_get_is_visible(kestra_id container, uint8_t flag1, uint8_t flag2, uint8_t* visible) {
    State& s = state();
    s.record("_api__container_get_is_visible", "%d,%d,%d", int32_t(container), flag1, flag2);
    Container* c = s.container(container);
    if (!c) return 0;
    bool v = true;
    // Visible only if the container and every ancestor are active; the walk stops where the parent
    // lookup gives null. Both flags are only logged.
    for (; c; c = s.container(c->parent)) v = v && c->active;
    if (visible) *visible = v ? 1 : 0;
    return 1;
}

// A null name gives 0; a name never switched off gives 1.
int32_t kestraHostSoftBindingEnabled(const char* name) { return name && !soft_bindings_off().count(name) ? 1 : 0; }

}  // extern "C"
