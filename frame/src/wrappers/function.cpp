/*
 * Wraps plugin instances, traces and touches, turning host calls that report through an out flag
 * into plain results. A failed host call counts the same as a false flag.
 */
#include "kestra/wrappers/function.h"

int32_t PLUGIN_INSTANCE::kind_of() const {
    int32_t flag = 0;
    // Tests geometry, then function, then script; the first true test wins, and 0 means none
    // matched.
    if (_api__plugin_instance_is_geometry(id_, &flag) && flag) return 1;
    flag = 0;
    if (_api__plugin_instance_is_function(id_, &flag) && flag) return 2;
    flag = 0;
    if (_api__plugin_instance_is_script(id_, &flag) && flag) return 3;
    return 0;
}

bool TRACE::valid() const {
    bool flag = false;
    return _api__trace_get_valid(id_, &flag) && flag;
}

bool TRACE::get_last_touch(TOUCH& out) const {
    int32_t index = 0;
    if (!_api__trace_get_last_touch(id_, &index)) return false;
    out = TOUCH(id_, index);
    return true;
}

bool TRACE::get_touch_count(int32_t& out) const { return _api__trace_get_touch_count(id_, &out) != 0; }

bool TRACE::get_source(int32_t& out) const {
    int32_t v = 0;
    if (_api__trace_get_source(id_, &v)) {
        out = v;
        return true;
    }
    // On failure out is set to 0.
    out = 0;
    return false;
}

bool TOUCH::valid() const {
    bool flag = false;
    return _api__touch_get_valid(trace_, index_, &flag) && flag;
}

bool TOUCH::get_event(int32_t& out) const {
    int32_t v = 0;
    bool ok = _api__touch_get_event(trace_, index_, &v) != 0;
    // out receives v whether or not the host call succeeded.
    out = v;
    return ok;
}
