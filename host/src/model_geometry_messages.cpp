// Built-in geometries that take dispatcher messages, as some geometry classes
// of the production host do (a ribbon taking points as one 'DATA' record).
// Tests choose which geometry takes which code; the message is copied and
// kept so that they can read it back.
#include <cstring>
#include <map>

#include "host_state.h"
#include "kestra/stand_in.h"

namespace kestra::host {

namespace {

struct MessageTaker {
    std::size_t size = 0;
    uint64_t reply = 0;
    std::vector<std::vector<uint8_t>> taken;
};

// By geometry, then by code. Ids are never reused, so a deleted geometry's
// entry is never reached again.
std::map<Id, std::map<uint64_t, MessageTaker>>& takers() {
    static std::map<Id, std::map<uint64_t, MessageTaker>> map;
    return map;
}

}  // namespace

bool deliver_to_builtin_geometry(Id geometry, uint64_t code, uint64_t data, uint64_t* reply) {
    Geometry* g = state().geometry(geometry);
    if (!g || state().instance(g->instance)) return false;
    auto byGeometry = takers().find(geometry);
    if (byGeometry == takers().end()) return false;
    auto byCode = byGeometry->second.find(code);
    if (byCode == byGeometry->second.end()) return false;
    MessageTaker& taker = byCode->second;
    std::vector<uint8_t> bytes(taker.size);
    if (data != 0 && taker.size > 0) std::memcpy(bytes.data(), reinterpret_cast<const void*>(data), taker.size);
    taker.taken.push_back(std::move(bytes));
    if (reply) *reply = taker.reply;
    return true;
}

bool StandIn::take_geometry_messages(Id geometry, uint64_t code, size_t size, uint64_t reply) {
    Geometry* g = state().geometry(geometry);
    if (!g || state().instance(g->instance)) return false;
    MessageTaker& taker = takers()[geometry][code];
    taker.size = size;
    taker.reply = reply;
    return true;
}

std::vector<std::vector<uint8_t>> StandIn::geometry_messages(Id geometry) const {
    std::vector<std::vector<uint8_t>> all;
    auto byGeometry = takers().find(geometry);
    if (byGeometry == takers().end()) return all;
    for (const auto& [code, taker] : byGeometry->second) all.insert(all.end(), taker.taken.begin(), taker.taken.end());
    return all;
}

}  // namespace kestra::host
