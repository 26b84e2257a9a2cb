/*
 * Static host-level lookups that hand back a bool plus an out value. Shared script memory ids
 * count only when positive, though out is written either way. get_trace checks the trace's
 * validity first; get_trace_by_index does not.
 */
#include "kestra/wrappers/host.h"

#include "kestra/wrappers/function.h"

bool HOST::get_global_shared_script_memory(kestra_id& out) {
    int32_t r = _api__global_get_shared_script_memory();
    out = kestra_id(r);
    return r > 0;
}

bool HOST::get_distributed_shared_script_memory(kestra_id& out) {
    int32_t r = _api__global_get_distributed_shared_script_memory();
    out = kestra_id(r);
    return r > 0;
}

bool HOST::get_trace(uint32_t trace_id, TRACE& out) {
    bool flag = false;
    if (!_api__trace_get_valid(trace_id, &flag) || !flag) return false;
    out = TRACE(trace_id);
    return true;
}

bool HOST::get_trace_by_index(int32_t index, TRACE& out) {
    uint32_t id = 0;
    if (!_api__kestra_get_trace_by_index(index, &id)) return false;
    out = TRACE(id);
    return true;
}
