/*
 * Works out world-space boxes from mesh renderers and uses them for framing and for picking by
 * ray. BoundsOf gives one renderer's box, or none if it has no mesh or is inactive, and both the
 * box queries and PickObject build on it. Nothing is cached, so each call reads the current
 * transforms.
 */
#include "editor/ScenePicking.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <limits>

namespace vx::editor {

namespace {

std::optional<Bounds> BoundsOf(const MeshRenderer& renderer) {
  const Mesh* mesh = renderer.mesh.Get();
  if (!mesh || !renderer.IsActiveAndEnabled()) return std::nullopt;
  const Bounds& local = mesh->LocalBounds();
  const Mat4 toWorld = renderer.GetTransform().LocalToWorld();
  // Starts inside out, so the first corner sets both ends. All eight corners are needed because
  // rotation changes which are outermost: a cube of half size 1 turned 45 degrees about y reaches
  // 1.41 in x and z.
  Bounds out{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                 (corner & 4) ? local.max.z : local.min.z);
    const Vec3 w = Vec3(toWorld * Vec4(p, 1.0f));
    out.min = glm::min(out.min, w);
    out.max = glm::max(out.max, w);
  }
  return out;
}

// The first box is taken whole; growing from a zero box would wrongly pull in the world origin.
void Grow(std::optional<Bounds>& total, const Bounds& b) {
  if (!total) {
    total = b;
    return;
  }
  total->min = glm::min(total->min, b.min);
  total->max = glm::max(total->max, b.max);
}

void Collect(const SceneObject& object, std::optional<Bounds>& total) {
  for (const auto& c : object.Components())
    if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get()))
      if (auto b = BoundsOf(*r)) Grow(total, *b);
  for (size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), total);
}

// Where along the ray (origin, direction) it enters the box; none when it misses.
std::optional<float> Enters(const Vec3& origin, const Vec3& direction, const Bounds& box) {
  // The ray is inside the box where its spans on all three axes overlap. Starting near at 0 rules
  // out boxes behind the origin and gives 0 for an origin inside. From z = 0 along +z, a box from
  // z = 4 to 6 gives 4.
  float near = 0.0f, far = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces never crosses them, so it can only hit if it already starts
    // between them; this also avoids dividing by almost 0.
    if (std::abs(direction[axis]) < 1e-9f) {
      if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) return std::nullopt;
      continue;
    }
    float t0 = (box.min[axis] - origin[axis]) / direction[axis];
    float t1 = (box.max[axis] - origin[axis]) / direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return std::nullopt;
  }
  return near;
}

}  // namespace

std::optional<Bounds> WorldBounds(const SceneObject& object) {
  std::optional<Bounds> total;
  Collect(object, total);
  return total;
}

std::optional<Bounds> SceneBounds(const World& world) {
  std::optional<Bounds> total;
  for (const MeshRenderer* r : world.FindAll<MeshRenderer>())
    if (auto b = BoundsOf(*r)) Grow(total, *b);
  return total;
}

SceneObject* PickObject(const World& world, const Camera& camera, Vec2 viewportPoint) {
  const Vec3 from = camera.ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, camera.nearClipPlane});
  const Vec3 to = camera.ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, camera.farClipPlane});
  // Unit length makes the distances from Enters world units from the near plane. Boxes are tested,
  // not triangles, so a click beside a round mesh can still pick it.
  const Vec3 direction = glm::normalize(to - from);
  SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
    const auto box = BoundsOf(*r);
    if (!box) continue;
    if (const auto t = Enters(from, direction, *box); t && *t < best) {
      best = *t;
      nearest = &r->Object();
    }
  }
  return nearest;
}

}  // namespace vx::editor
