/*
 * Builds, caches per scene, and runs the list of instances a frame calls. build takes the scene
 * functions, then walks each top container in pre-order, adding its geometry's instance and its
 * functions. From that list it picks the active instances whose module has a per-frame entry, and
 * those become frame_calls. call_order hands back the cached list while its version still equals
 * State::structure_version, and otherwise rebuilds it. run_frame_calls calls straight from
 * frame_calls until a call changes the structure. After that it looks the remaining ids up again.
 */
#include "call_order.h"

#include <map>

#include "host_state.h"

namespace kestra::host {

namespace {

// How many calls ahead a frame asks for the block of the instance it will call.
constexpr std::size_t kPrefetchAhead = 4;

// The map is allocated with new and never deleted, so it is never destroyed at process exit.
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
    for (std::size_t k = 0; k < order->ids.size(); ++k) {
        const Instance* inst = s.instance(order->ids[k]);
        if (!inst || !inst->active || !inst->cls || !inst->cls->module) continue;
        const kestra_plugin_block_fn entry = inst->cls->module->ep.exec_per_field;
        if (!entry) continue;
        // at records k, the instance's place in ids, which run_frame_calls needs to resume after a
        // structure change.
        order->frame_calls.push_back({entry, inst->block, frame_of(*inst), static_cast<std::uint32_t>(k)});
    }
    return order;
}

}  // namespace

std::shared_ptr<const CallOrder> call_order(Id scene) {
    State& s = state();
    auto& orders = cache();
    auto it = orders.find(scene);
    if (it != orders.end() && it->second->version == s.structure_version) return it->second;
    // Pruning happens only on a stale or missing entry while the cache holds more entries than
    // there are live scenes. Each entry whose scene is gone is erased.
    if (it != orders.end() && orders.size() > s.scenes.size()) {
        // Drop the lists of scenes that are gone.
        for (auto o = orders.begin(); o != orders.end();) o = s.scene(o->first) ? std::next(o) : orders.erase(o);
    }
    auto built = build(scene);
    // Only a scene that exists is cached. An unknown scene gets a fresh, empty order every time.
    if (s.scene(scene)) orders[scene] = built;
    return built;
}

void run_frame_calls(const CallOrder& order) {
    State& s = state();
    const std::vector<CallOrder::FrameCall>& calls = order.frame_calls;
    std::size_t next = 0;  // the first place in ids not yet called
    // The version is compared before every call, so a change made by a callback stops the fast
    // path before the next call.
    for (std::size_t j = 0; j < calls.size() && order.version == s.structure_version; ++j) {
        // Every plug-in reads its block first: have it on the way a few calls ahead.
        if (j + kPrefetchAhead < calls.size()) __builtin_prefetch(calls[j + kPrefetchAhead].block);
        const CallOrder::FrameCall& call = calls[j];
        // For example, suppose the calls sit at places 0, 2 and 5 in ids, and the call at place 2
        // changes the structure. Then next is 3, and places 3 onward are looked up again. That
        // includes instances that were inactive or had no per-frame entry when the list was built.
        next = call.at + 1;
        ContextGuard guard(s, call.context);
        call.exec_per_field(call.block);
    }
    if (order.version == s.structure_version) return;
    for (std::size_t k = next; k < order.ids.size(); ++k)
        if (Instance* inst = s.instance(order.ids[k]))
            if (inst->active) call_exec_per_field(*inst);
}

std::vector<Id> instances_in_order(Id scene) { return call_order(scene)->ids; }

}  // namespace kestra::host
