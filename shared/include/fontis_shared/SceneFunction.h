#pragma once
// A scene-level plug-in that other plug-ins rely on (the pool plug-in, the
// picking service): found in the calling instance's scene, created there when
// missing.

#include "kestra/api/types.h"

namespace fontis {

// The scene function of `plugin` in the calling instance's scene, created
// from "BUILT_IN*FUNCTION*<plugin>" when the scene has none; KESTRA_NO_ID when
// there is none even then.
kestra_id sceneFunction(const char* plugin);

}  // namespace fontis
