// The record of the parts each container has (host/src/model_parts.cpp):
// its four transformations, and its alpha, key, material and texture when
// made. The parts themselves live in their areas' state.
#pragma once

#include <map>

#include "host_state.h"
#include "kestra/host_parts.h"

namespace kestra::host {

struct ContainerParts {
    Id position = kNone, rotation = kNone, scaling = kNone, center = kNone;
    Id alpha = kNone, key = kNone, material = kNone, texture = kNone;
    bool alpha_active = true, key_active = true;
};

struct PartsState {
    std::map<Id, ContainerParts> containers;
};

PartsState& parts();
// The container's parts record, with its four transformations made on first
// use; null for no container.
ContainerParts* parts_of(Id container);
Id make_part(Id container, int32_t code);  // ALPHA, KEY, MATERIAL or TEXTURE part, made when missing
void drop_part(Id container, int32_t code);
// The container's part of that class code (position ... texture); -1 for none.
Id part_of(Id container, int32_t code);
// The body of the _api__container_get_<part> calls: records the call, writes
// the part's id; 0 when the container has no such part.
int32_t get_container_part(const char* name, Id container, int32_t code, kestra_id* out);

template <class T>
T* find_in(std::map<Id, T>& m, Id id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace kestra::host
