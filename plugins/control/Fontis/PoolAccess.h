#pragma once
// The pool of the instance's own scene, and the end of a call that used it.

class Fontis;

namespace fontis_pool {

struct FontisParams;

// Resolves the instance's scene when not yet known (from the host's calling
// context) and returns that scene's pool, created when missing; the scene
// becomes the registry's last scene. Null when there is no pool.
Fontis* resolvePool(FontisParams* block);
// The registry's last scene id back to -1 (end of every change, button,
// per-frame and dispatcher call).
void endPoolCall();
// Counts a redraw of the calling instance's scene.
void redrawScene();

}  // namespace fontis_pool
