// World points to the viewport's screen pixels through the editor's camera,
// for what the viewport draws over the scene with ImGui's draw lists.
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

#include <imgui.h>

#include <optional>

namespace vx::editor {

struct Projector {
  const Camera& camera;
  ImVec2 origin, size;
  // Screen pixels of a world point; none behind the camera.
  std::optional<ImVec2> operator()(const Vec3& world) const {
    const Vec3 v = camera.WorldToViewportPoint(world);
    if (v.z <= camera.nearClipPlane) return std::nullopt;
    return ImVec2(origin.x + v.x * size.x, origin.y + (1.0f - v.y) * size.y);
  }
  // A world segment, cut where it goes behind the camera.
  bool Line(ImDrawList& draw, Vec3 a, Vec3 b, ImU32 colour, float width = 1.0f) const;
};

// What the viewport shows that does not draw itself while editing: a ground
// grid, the scene's cameras as frustum outlines, trigger volumes as wire
// boxes, the line's start with its two headings as arrows (pink the first,
// blue the second). A camera the view stands in is left out. Counts of what
// was drawn, for the report.
struct OverlayCounts {
  int cameras = 0, triggers = 0, lines = 0;
};
OverlayCounts DrawSceneOverlays(ImDrawList& draw, const Projector& project, World& world, float gridStep);

}  // namespace vx::editor
