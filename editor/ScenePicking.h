// What the viewport needs of the scene's geometry: the world box of an object
// (its mesh renderers and those under it) for framing and the selection box,
// and the object a ray from the camera meets first (click to select).
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

#include <optional>

namespace vx {
class Camera;
class SceneObject;
class World;
}  // namespace vx

namespace vx::editor {

// The box around every active mesh renderer of the object and its children; none when it has none.
std::optional<Bounds> WorldBounds(const SceneObject& object);
// The box around every active mesh renderer of the world, the editor's own camera aside.
std::optional<Bounds> SceneBounds(const World& world);

// The object whose mesh renderer's world box a ray through the viewport point
// (0..1, origin bottom left) meets nearest the camera; null when it meets none.
SceneObject* PickObject(const World& world, const Camera& camera, Vec2 viewportPoint);

}  // namespace vx::editor
