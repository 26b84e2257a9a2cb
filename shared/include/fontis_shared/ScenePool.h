#pragma once
// The pool of a scene, as the scene-level interaction plug-ins use it: they
// make sure the scene carries the pool plug-in, and they publish plain pool
// variables below the pool root.

#include <string>

class Fontis;

namespace fontis {

// Creates the pool plug-in's scene function in the calling instance's scene
// when the scene has none.
void ensureScenePoolFunction();

// The scene's pool (found or created; the scene does not become the last
// scene); null when there is none.
Fontis* scenePool(int sceneId);

// Writes an assignment text that the plug-in composed itself
// ("A=1;B=2 3"): every name assigned is first looked up with creation below
// the pool root (an assignment to a missing plain name would do nothing),
// then the whole text goes to the pool's command parser as one command.
void writeAssignments(Fontis* pool, const std::string& text);

}  // namespace fontis
