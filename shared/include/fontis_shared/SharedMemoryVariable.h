#pragma once
// One key of one of the host's shared-memory maps, read and written as text.
//
// Scopes: 0 the shared memory of the calling instance's scene, 1 the
// machine's global map, 2 the distributed map. Operations return 0 on success
// and a negative code on failure, changing nothing: kNoMap (no valid map, or an
// unknown scope), kNoKey (empty key), kMissingKey (the map lacks the key).

#include <cstdint>
#include <string>

#include "kestra/api/types.h"

namespace fontis {

class SharedMemoryVariable {
public:
    enum Scope : int { kSceneScope = 0, kGlobalScope = 1, kDistributedScope = 2 };
    static constexpr int kNoMap = -1;
    static constexpr int kNoKey = -2;
    static constexpr int kMissingKey = -3;

    // Binds the map of the scope and returns its id as an int (-1 none). An
    // unknown scope returns kNoMap and keeps the map.
    int bindScope(int scope);
    // Stores the key and creates it in the map when missing. Null or empty:
    // kNoKey and the old key stays. 0 when the map has the key afterwards.
    int setKey(const char* key);
    // Stores the text under the key as a string value.
    int setValue(const char* text);
    // The key's value as text, or null. The text lives in one buffer shared by
    // every variable of the module: it is valid until the next getValue of
    // any variable, so keep a copy (or use readValue).
    const char* getValue();
    // The key's value copied into out; false (out emptied) when there is none.
    bool readValue(std::string& out);
    // Asks the host to call PLUGIN_SHARED_MEMORY_VARIABLE_CHANGED of this
    // module, for the instance being called, on every change of the key.
    int registerChangedCallback();
    int unregisterChangedCallback();

    kestra_id mapId() const { return map_; }
    const std::string& key() const { return key_; }
    bool hasMap() const;

private:
    // 0, or the code that stops an operation on the key.
    int checkKey() const;

    kestra_id map_ = KESTRA_NO_ID;
    std::string key_;
};

}  // namespace fontis
