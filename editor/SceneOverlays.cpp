/*
 * Draws editing aids over the scene image with an ImGui draw list. DrawSceneOverlays goes through
 * the world's cameras, trigger colliders and lines, and the helpers work out each shape's points
 * in world space. All strokes end in Projector::Line, which cuts a segment in front of the camera
 * and turns its ends into pixels. The list paints in call order, so the grid goes first and the
 * rest covers it.
 */
#include "editor/ViewProjector.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/Basic/MainLine.h"

#include <cmath>

namespace vx::editor {

namespace {

constexpr ImU32 kGrid = IM_COL32(200, 200, 200, 50);
constexpr ImU32 kGridAxis = IM_COL32(200, 200, 200, 110);
constexpr ImU32 kCamera = IM_COL32(240, 240, 240, 220);
constexpr ImU32 kTrigger = IM_COL32(80, 230, 120, 220);
constexpr ImU32 kStart = IM_COL32(255, 230, 60, 255);
constexpr ImU32 kHeading1 = IM_COL32(255, 120, 200, 255);
constexpr ImU32 kHeading2 = IM_COL32(120, 220, 255, 255);

// The twelve edges between eight corners numbered by their bits (x 1, y 2, z 4).
void Box(ImDrawList& draw, const Projector& project, const Vec3 (&c)[8], ImU32 colour) {
  const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                            {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) project.Line(draw, c[e[0]], c[e[1]], colour, 1.5f);
}

// Lines on the ground (y = 0) about the point the camera looks at, as many
// steps as fit a view of that distance.
void Grid(ImDrawList& draw, const Projector& project, float step) {
  const Transform& eye = project.camera.GetTransform();
  const Vec3 ahead = eye.Forward();
  Vec3 centre = eye.Position();
  // Moves the centre to where the view ray meets y = 0: from height 10 with ahead.y = -0.5, 20
  // units along. A view that is nearly level or faces away from the ground keeps the eye's own x
  // and z.
  if (std::abs(ahead.y) > 1e-3f && -centre.y / ahead.y > 0.0f) centre += ahead * (-centre.y / ahead.y);
  const float reach = std::max(20.0f * step, std::abs(eye.Position().y) * 3.0f);
  // A coarser step once the fine one would crowd the view.
  while (reach / step > 100.0f) step *= 10.0f;
  // At height 50 with step 1, reach is 150; that is over 100 steps, so step becomes 10 and 15
  // lines go to each side.
  const int lines = static_cast<int>(reach / step);
  // Rounding to whole steps keeps the lines fixed in the world instead of sliding along with the
  // camera.
  const float cx = std::round(centre.x / step) * step, cz = std::round(centre.z / step) * step;
  for (int i = -lines; i <= lines; ++i) {
    const float x = cx + static_cast<float>(i) * step, z = cz + static_cast<float>(i) * step;
    project.Line(draw, {x, 0, cz - reach}, {x, 0, cz + reach}, std::abs(x) < step * 0.5f ? kGridAxis : kGrid);
    project.Line(draw, {cx - reach, 0, z}, {cx + reach, 0, z}, std::abs(z) < step * 0.5f ? kGridAxis : kGrid);
  }
}

void Frustum(ImDrawList& draw, const Projector& project, const Camera& camera) {
  const Transform& t = camera.GetTransform();
  const float aspect = project.size.x / std::max(project.size.y, 1.0f);
  const float nearDepth = camera.nearClipPlane, farDepth = std::min(camera.farClipPlane, 5.0f);
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    const float depth = (i & 4) ? farDepth : nearDepth;
    // Half the height at this depth: for a 60 degree field of view at depth 5, 5 * tan(30°) is
    // about 2.89. An orthographic outline keeps one size at both ends.
    const float half =
        camera.orthographic ? camera.orthographicSize : depth * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Vec3 local{((i & 1) ? 1.0f : -1.0f) * half * aspect, ((i & 2) ? 1.0f : -1.0f) * half, depth};
    c[i] = t.Position() + t.Rotation() * local;
  }
  Box(draw, project, c, kCamera);
}

void TriggerBox(ImDrawList& draw, const Projector& project, const Collider& collider) {
  const Transform& t = collider.GetTransform();
  // The world scale goes in here, so the corners below are only rotated and moved. A shape that is
  // not a box is shown as the cube around its radius.
  const ColliderGeometry g = collider.Geometry(t.WorldScale());
  const Vec3 half = g.kind == ColliderGeometry::Kind::Box ? g.halfExtents : Vec3(g.radius);
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    c[i] = t.Position() + t.Rotation() * (g.center + local);
  }
  Box(draw, project, c, kTrigger);
}

void Arrow(ImDrawList& draw, const Projector& project, const Vec3& from, const Vec3& eulerHeading, float length,
           ImU32 colour) {
  const Quat q = FromEuler(eulerHeading);
  const Vec3 tip = from + q * kForward * length;
  project.Line(draw, from, tip, colour, 2.5f);
  // Each stroke of the head runs back a quarter of the length and half as far aside: 0.75 and
  // 0.375 for length 3.
  project.Line(draw, tip, tip - q * (kForward + kRight * 0.5f) * (length * 0.25f), colour, 2.5f);
  project.Line(draw, tip, tip - q * (kForward - kRight * 0.5f) * (length * 0.25f), colour, 2.5f);
}

}  // namespace

bool Projector::Line(ImDrawList& draw, Vec3 a, Vec3 b, ImU32 colour, float width) const {
  // Cut at a plane just in front of the camera, so a line passing behind still draws its visible part.
  const Transform& eye = camera.GetTransform();
  const Vec3 ahead = eye.Forward();
  // The projection refuses depths up to the near plane, so the cut lies 1% past it; otherwise
  // rounding could lose the cut end.
  const float margin = camera.nearClipPlane * 1.01f;
  const float da = glm::dot(a - eye.Position(), ahead) - margin, db = glm::dot(b - eye.Position(), ahead) - margin;
  if (da < 0 && db < 0) return false;
  // With da = -1 and db = 3 the factor is 0.25, so a moves a quarter of the way to b, onto the
  // plane. At most one end moves, as two negative distances have already returned.
  if (da < 0) a = a + (b - a) * (da / (da - db));
  if (db < 0) b = b + (a - b) * (db / (db - da));
  const auto pa = (*this)(a), pb = (*this)(b);
  if (!pa || !pb) return false;
  draw.AddLine(*pa, *pb, colour, width);
  return true;
}

OverlayCounts DrawSceneOverlays(ImDrawList& draw, const Projector& project, World& world, float gridStep) {
  OverlayCounts counts;
  // A step of 0 would keep Grid's coarsening loop from ending, since ten times 0 is still 0.
  Grid(draw, project, std::max(gridStep, 0.01f));
  for (const Camera* camera : world.FindAll<Camera>()) {
    if (camera == &project.camera || !camera->Object().ActiveInHierarchy()) continue;
    // Looked through (the view opens where the main camera stands), its outline would only frame the view.
    if (glm::distance(camera->GetTransform().Position(), project.camera.GetTransform().Position()) < 0.5f) continue;
    Frustum(draw, project, *camera);
    // Counts cameras that pass the filters, even if every edge is then cut away.
    ++counts.cameras;
  }
  const auto triggers = [&](const auto& colliders) {
    for (const Collider* collider : colliders) {
      if (!collider->IsTrigger || !collider->Object().ActiveInHierarchy()) continue;
      TriggerBox(draw, project, *collider);
      ++counts.triggers;
    }
  };
  triggers(world.FindAll<BoxCollider>());
  triggers(world.FindAll<SphereCollider>());
  for (const auto* line : world.FindAll<VornexTemplate::Basic::MainLine>()) {
    const Vec3 at = line->GetTransform().Position();
    const float length = 3.0f;
    // A start with no screen position puts its circle far outside the view.
    draw.AddCircleFilled(project(at).value_or(ImVec2(-1e4f, -1e4f)), 6.0f, kStart);
    Arrow(draw, project, at, line->mainObjects.TurnForward1, length, kHeading1);
    Arrow(draw, project, at, line->mainObjects.TurnForward2, length, kHeading2);
    ++counts.lines;
  }
  return counts;
}

}  // namespace vx::editor
