#pragma once
// Objects that plug-ins of different modules share by an opaque id written
// into a pool field. Pool fields are writable from the network, so the id is
// never an address: it is looked up here, and an id this process did not
// issue for that kind finds nothing. Process-wide (the library is loaded
// once per process), host plug-in thread only.

#include <cstdint>

namespace fontis {

// Files the object under the kind and returns its new id (never 0). Objects
// stay filed for the life of the process.
std::uint64_t fileLiveObject(const char* kind, void* object);

// The object filed under this kind and id; null for any other id.
void* findLiveObject(const char* kind, std::uint64_t id);

}  // namespace fontis
