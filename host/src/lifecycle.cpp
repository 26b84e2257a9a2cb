// Calling plug-in entry points inside the called instance's context.
#include "host_state.h"

namespace kestra::host {

// Copies the instance's id, container and scene so that host calls the plug-in makes during the
// entry point see them through State::current().
ContextFrame frame_of(const Instance& inst) { return ContextFrame{inst.id, inst.container, inst.scene}; }

namespace {

// Null when the instance has no class, or its class has no module, as with a placeholder instance.
const EntryPoints* entry_points(const Instance& inst) {
    return inst.cls && inst.cls->module ? &inst.cls->module->ep : nullptr;
}

// Returns false without calling anything when the module does not export the entry point. The
// function pointer and block are copied before the context is pushed because the call may delete
// the Instance. The guard pops the frame on return; when that empties the stack, deferred
// clean-ups and SETs run, which is only after fn has returned.
template <class Fn, class... A>
bool call(Instance& inst, Fn EntryPoints::*member, A... args) {
    const EntryPoints* ep = entry_points(inst);
    if (!ep || !(ep->*member)) return false;
    Fn fn = ep->*member;
    unsigned char* block = inst.block;  // the record may go while the call runs
    ContextGuard guard(frame_of(inst));
    fn(block, args...);
    return true;
}

}  // namespace

void call_init_function(Instance& inst) { call(inst, &EntryPoints::init_function); }
void call_load(Instance& inst) { call(inst, &EntryPoints::load); }
void call_after_load(Instance& inst) { call(inst, &EntryPoints::after_load); }
void call_changed(Instance& inst, int32_t number) { call(inst, &EntryPoints::changed, number); }
void call_exec_per_field(Instance& inst) { call(inst, &EntryPoints::exec_per_field); }
void call_exec_action(Instance& inst, int32_t action) { call(inst, &EntryPoints::exec_action, action); }
void call_gui_status(Instance& inst) { call(inst, &EntryPoints::gui_status); }
void call_cleanup(Instance& inst) { call(inst, &EntryPoints::cleanup); }
void call_new_geom(Instance& inst, int32_t number) { call(inst, &EntryPoints::new_geom, number); }
bool call_shm_changed(Instance& inst, Id map, const char* key) {
    return call(inst, &EntryPoints::shm_changed, map, key);
}
// True means the module exports a dispatcher and it was called; the reply is whatever the plug-in
// wrote through `reply`.
bool call_dispatcher(Instance& inst, uint64_t code, uint64_t data, uint64_t* reply) {
    return call(inst, &EntryPoints::dispatcher, code, data, reply);
}

}  // namespace kestra::host
