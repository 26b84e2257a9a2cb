#include "fontis_shared/SharedMemoryVariable.h"

#include <string>

#include "kestra/host_api.h"
#include "kestra/wrappers/host.h"
#include "kestra/wrappers/scene.h"

namespace fontis {

namespace {

// The last value read, shared by every variable of the module.
std::string& lastValue() {
    static std::string text;
    return text;
}

}  // namespace

bool SharedMemoryVariable::hasMap() const { return map_ != KESTRA_NO_ID && _api__object_valid(map_) != 0; }

int SharedMemoryVariable::bindScope(int scope) {
    switch (scope) {
        case kSceneScope: {
            SCENE scene;
            scene.get_local_scene();
            kestra_id id = KESTRA_NO_ID;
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
        default: return kNoMap;
    }
    return static_cast<int>(map_);
}

int SharedMemoryVariable::checkKey() const {
    if (!hasMap()) return kNoMap;
    if (key_.empty()) return kNoKey;
    if (!_api__shared_script_memory_has_key(map_, key_.c_str())) return kMissingKey;
    return 0;
}

int SharedMemoryVariable::setKey(const char* key) {
    if (!key || !*key) return kNoKey;
    key_ = key;
    if (!hasMap()) return kNoMap;
    if (!_api__shared_script_memory_has_key(map_, key_.c_str()))
        _api__shared_script_memory_create_key(map_, key_.c_str());
    return _api__shared_script_memory_has_key(map_, key_.c_str()) ? 0 : kNoMap;
}

int SharedMemoryVariable::setValue(const char* text) {
    if (!hasMap()) return kNoMap;
    if (key_.empty()) return kNoKey;
    char* variant = nullptr;
    _api__variant_variable_init_string(text ? text : "", &variant);
    _api__shared_script_memory_set_value(map_, key_.c_str(), variant ? variant : "");
    if (variant) _api__free_memory(variant);
    return 0;
}

bool SharedMemoryVariable::readValue(std::string& out) {
    out.clear();
    if (checkKey() != 0) return false;
    const char* variant = nullptr;
    if (!_api__shared_script_memory_find(map_, key_.c_str(), &variant) || !variant) return false;
    char* text = nullptr;
    if (!_api__variant_variable_get_string(variant, &text) || !text) return false;
    out = text;
    _api__free_memory(text);
    return true;
}

const char* SharedMemoryVariable::getValue() {
    std::string& text = lastValue();
    if (!readValue(text)) return nullptr;
    return text.c_str();
}

int SharedMemoryVariable::registerChangedCallback() {
    if (const int code = checkKey()) return code;
    _api__shared_memory_register_changed_callback(map_, key_.c_str());
    return 0;
}

int SharedMemoryVariable::unregisterChangedCallback() {
    if (const int code = checkKey()) return code;
    _api__shared_memory_unregister_changed_callback(map_, key_.c_str());
    return 0;
}

}  // namespace fontis
