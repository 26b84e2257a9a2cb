#include "fontis/LiveObjects.h"

#include <map>
#include <string>
#include <utility>

namespace fontis {

namespace {

struct Filed {
    std::string kind;
    void* object = nullptr;
};

// Never destroyed: filed objects stay reachable to the very end of the process.
std::map<std::uint64_t, Filed>& filed() {
    static auto* objects = new std::map<std::uint64_t, Filed>();
    return *objects;
}

// Ids are not counted from 1 so that a small number typed into the field does
// not happen to name the first object.
std::uint64_t nextId() {
    static std::uint64_t counter = 0;
    ++counter;
    return 0x5EED000000000000ull ^ (counter * 0x9E3779B97F4A7C15ull);
}

}  // namespace

std::uint64_t fileLiveObject(const char* kind, void* object) {
    std::uint64_t id = nextId();
    while (id == 0 || filed().count(id) != 0) id = nextId();
    filed()[id] = Filed{kind != nullptr ? kind : "", object};
    return id;
}

void* findLiveObject(const char* kind, std::uint64_t id) {
    auto it = filed().find(id);
    if (it == filed().end() || kind == nullptr || it->second.kind != kind) return nullptr;
    return it->second.object;
}

}  // namespace fontis
