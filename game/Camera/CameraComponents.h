// game/Camera — the camera rig: the follower and the triggers that retarget
// it, camera shake and the perspective/orthographic projection blend.
// Depends on game/Basic (the line), engine/core, engine/tween, engine/physics
// (trigger callbacks) and engine/render (the camera component). It draws
// nothing itself; the renderer draws with the camera it moves.
#pragma once

namespace VornexTemplate::Camera {

// Registers the camera rig's component types by name for scene files.
void RegisterCameraComponents();

}  // namespace VornexTemplate::Camera
