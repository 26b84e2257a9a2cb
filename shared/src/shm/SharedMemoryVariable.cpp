/*
 * Binds one key in a host shared-script-memory map chosen by scope, and reads, writes or watches
 * that key's value. bindScope picks the map id and setKey names the key, creating it when it is
 * missing. The other calls check the map and the key first, then return kNoMap, kNoKey or
 * kMissingKey, or 0 on success.
 */
#include "fontis_shared/SharedMemoryVariable.h"

#include <string>

#include "kestra/wrappers/host.h"
#include "kestra/wrappers/scene.h"
#include "kestra/wrappers/shared_memory.h"

namespace fontis {

namespace {

// The last value read, shared by every variable of the module.
std::string& lastValue() {
    // getValue hands out a pointer into this one string, so each later call by any variable of the
    // module overwrites the text that an earlier pointer shows.
    static std::string text;
    return text;
}

}  // namespace

bool SharedMemoryVariable::hasMap() const { return map_ != KESTRA_NO_ID && SharedMemory(map_).valid(); }

int SharedMemoryVariable::bindScope(int scope) {
    switch (scope) {
        case kSceneScope: {
            SCENE scene;
            scene.get_local_scene();
            kestra_id id = KESTRA_NO_ID;
            // For the scene scope map_ stays unchanged when the scene has no shared memory; the
            // other two scopes store whatever id the host returns.
            if (scene.get_shared_script_memory(id)) map_ = id;
            break;
        }
        case kGlobalScope: {
            kestra_id id = KESTRA_NO_ID;
            HOST::get_global_shared_script_memory(id);
            map_ = id;
            break;
        }
        case kDistributedScope: {
            kestra_id id = KESTRA_NO_ID;
            HOST::get_distributed_shared_script_memory(id);
            map_ = id;
            break;
        }
        default:
            // An unknown scope leaves map_ as it was.
            return kNoMap;
    }
    return static_cast<int>(map_);
}

int SharedMemoryVariable::checkKey() const {
    if (!hasMap()) return kNoMap;
    if (key_.empty()) return kNoKey;
    if (!SharedMemory(map_).has_key(key_.c_str())) return kMissingKey;
    return 0;
}

int SharedMemoryVariable::setKey(const char* key) {
    if (!key || !*key) return kNoKey;
    key_ = key;
    if (!hasMap()) return kNoMap;
    const SharedMemory map(map_);
    if (!map.has_key(key_.c_str())) map.create_key(key_.c_str());
    // Creating the key can fail without notice, so the key is checked again, and a failure is
    // reported as kNoMap.
    return map.has_key(key_.c_str()) ? 0 : kNoMap;
}

int SharedMemoryVariable::setValue(const char* text) {
    if (!hasMap()) return kNoMap;
    if (key_.empty()) return kNoKey;
    SharedMemory(map_).set_value(key_.c_str(), VARIANT_VARIABLE(text ? text : ""));
    return 0;
}

// Any failed check, a missing entry or a value that is not a string gives false with out left
// empty.
bool SharedMemoryVariable::readValue(std::string& out) {
    out.clear();
    if (checkKey() != 0) return false;
    VARIANT_VARIABLE variant;
    ARRAY<char> text;
    if (!SharedMemory(map_).find(key_.c_str(), variant) || !variant.get_string(text)) return false;
    out = text.text();
    return true;
}

const char* SharedMemoryVariable::getValue() {
    std::string& text = lastValue();
    if (!readValue(text)) return nullptr;
    return text.c_str();
}

int SharedMemoryVariable::registerChangedCallback() {
    if (const int code = checkKey()) return code;
    SharedMemory(map_).register_changed_callback(key_.c_str());
    return 0;
}

int SharedMemoryVariable::unregisterChangedCallback() {
    if (const int code = checkKey()) return code;
    SharedMemory(map_).unregister_changed_callback(key_.c_str());
    return 0;
}

}  // namespace fontis
