#pragma once
// Expansion of exact $(...) macros in a handler's field name. The two binding
// routes differ on purpose:
//   - Register/RegisterField: CONTAINER, CONTNAME, SCENE, SCENE_ID,
//     SCENE_FULL_NAME, HOSTNAME and HOSTIP, each only as the whole name;
//   - the scene traversal's rebinding: the same without HOSTNAME and HOSTIP
//     (used unchanged), plus a longer name that starts with $(SCENE) or
//     $(SCENE_ID) composed with the rest (the caller stores it back).

#include <string>

class kestraDataHandler;

namespace fontis::detail {

enum class MacroRoute { Register, Rebind };

// The name to register under. composed (may be null) tells whether a prefix
// was composed (Rebind only).
std::string expandFieldName(const kestraDataHandler& h, const char* name, MacroRoute route, bool* composed);

}  // namespace fontis::detail
