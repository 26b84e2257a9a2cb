#include "call_order.h"

#include <map>

#include "host_state.h"

namespace kestra::host {

namespace {

std::map<Id, std::shared_ptr<const CallOrder>>& cache() {
    static auto* orders = new std::map<Id, std::shared_ptr<const CallOrder>>();
    return *orders;
}

void append_preorder(State& s, Id container, CallOrder& out) {
    Container* c = s.container(container);
    if (!c) return;
    if (Geometry* g = s.geometry(c->geometry))
        if (g->instance != kNone) out.ids.push_back(g->instance);
    out.ids.insert(out.ids.end(), c->functions.begin(), c->functions.end());
    for (Id child : c->children) append_preorder(s, child, out);
}

std::shared_ptr<const CallOrder> build(Id scene) {
    State& s = state();
    auto order = std::make_shared<CallOrder>();
    order->version = s.structure_version;
    if (Scene* sc = s.scene(scene)) {
        order->ids = sc->functions;
        for (Id top : sc->top) append_preorder(s, top, *order);
    }
    order->records.reserve(order->ids.size());
    order->frame_calls.reserve(order->ids.size());
    for (Id id : order->ids) {
        Instance* inst = s.instance(id);
        order->records.push_back(inst);
        CallOrder::FrameCall call;
        if (inst) {
            if (inst->cls && inst->cls->module) call.exec_per_field = inst->cls->module->ep.exec_per_field;
            call.block = inst->block;
            call.context = frame_of(*inst);
        }
        order->frame_calls.push_back(call);
    }
    return order;
}

}  // namespace

std::shared_ptr<const CallOrder> call_order(Id scene) {
    State& s = state();
    auto& orders = cache();
    auto it = orders.find(scene);
    if (it != orders.end() && it->second->version == s.structure_version) return it->second;
    if (it != orders.end() && orders.size() > s.scenes.size()) {
        // Drop the lists of scenes that are gone.
        for (auto o = orders.begin(); o != orders.end();) o = s.scene(o->first) ? std::next(o) : orders.erase(o);
    }
    auto built = build(scene);
    if (s.scene(scene)) orders[scene] = built;
    return built;
}

void run_frame_calls(const CallOrder& order) {
    State& s = state();
    for (std::size_t k = 0; k < order.ids.size(); ++k) {
        if (order.version == s.structure_version) {
            Instance* inst = order.records[k];
            const CallOrder::FrameCall& call = order.frame_calls[k];
            if (!inst || !inst->active || !call.exec_per_field) continue;
            ContextGuard guard(call.context);
            call.exec_per_field(call.block);
        } else if (Instance* inst = s.instance(order.ids[k])) {
            if (inst->active) call_exec_per_field(*inst);
        }
    }
}

std::vector<Id> instances_in_order(Id scene) { return call_order(scene)->ids; }

}  // namespace kestra::host
