// Editor calls (GUI) and the host functions that modules bind at run time
// by name instead of importing them.
#pragma once

#include "kestra/host_api.h"
#include "kestra/wrappers/forms.h"

class GUI {
public:
    KESTRA_FORM_B(tree_editor_update, _api__gui_tree_editor_update)
    template <class H>
    static auto container_editor_update(const H& container) {
        return _api__gui_container_editor_update(container.id());
    }
    template <class H>
    static auto container_editor_recompute(const H& container) {
        return _api__gui_container_editor_recompute(container.id());
    }
    template <class H, class... A>
    static auto container_set_open(const H& container, A... a) {
        return _api__gui_container_set_open(container.id(), a...);
    }
    template <class H>
    static auto container_get_open(const H& container) {
        return _api__gui_container_get_open(container.id());
    }
    KESTRA_FORM_B(send_error_msg, _api__gui_send_error_msg)
    KESTRA_FORM_B(send_info_msg, _api__gui_send_info_msg)
    KESTRA_FORM_B(send_command_rebuild_controllist, _api__gui_send_command_rebuild_controllist)
    KESTRA_FORM_B(send_command, _api__gui_send_command)
    KESTRA_FORM_B(show_working_dialog, _api__gui_show_working_dialog)
    KESTRA_FORM_B(close_working_dialog, _api__gui_close_working_dialog)

    // evUpdateParameterEntries of the host, bound at run time: replaces the
    // entries of a list parameter of the calling instance (entries end with a
    // null). 0, and nothing else happens, when the host lacks the function.
    static int32_t update_parameter_entries(const char* name, const char* const* entries);
};

// Run-time binding of host functions by name, looked up in the host library
// only (never process-wide). A miss is tried again at the next call; a found
// address is kept for good.
namespace soft_bound {
using Resolver = void* (*)(const char* name);
// Tests: a resolver of their own (null: the host library), and forgetting
// the kept addresses.
void set_resolver(Resolver resolver);
void forget();
// The address of a host function, or null.
void* resolve(const char* name);
// _api__container_get_is_visible bound at run time; 0 when missing.
int32_t container_get_is_visible(kestra_id container, bool flag1, bool flag2, bool* visible);
}  // namespace soft_bound
