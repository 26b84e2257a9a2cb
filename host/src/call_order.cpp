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
    for (Id id : order->ids) order->records.push_back(s.instance(id));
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

Instance* record_of(const CallOrder& order, std::size_t i) {
    State& s = state();
    return order.version == s.structure_version ? order.records[i] : s.instance(order.ids[i]);
}

std::vector<Id> instances_in_order(Id scene) { return call_order(scene)->ids; }

}  // namespace kestra::host
