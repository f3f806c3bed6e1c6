// The viewport: the live scene drawn by the game's renderer from the editor's
// camera, into the renderer's own target, shown as an image. Left click
// selects what is under the pointer; right drag orbits, middle drag (or
// shift + right) pans, the wheel zooms; F frames the selection, whose world
// box is outlined. A translate handle on the selection moves it along an
// axis: one undo step per drag.
#include "editor/EditorState.h"

#include "editor/ScenePicking.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>

#include <array>
#include <optional>

namespace vx::editor {

namespace {

using Json = nlohmann::json;

struct Projector {
  const Camera& camera;
  ImVec2 origin, size;
  // Screen pixels of a world point; none behind the camera.
  std::optional<ImVec2> operator()(const Vec3& world) const {
    const Vec3 v = camera.WorldToViewportPoint(world);
    if (v.z <= camera.nearClipPlane) return std::nullopt;
    return ImVec2(origin.x + v.x * size.x, origin.y + (1.0f - v.y) * size.y);
  }
};

void Outline(ImDrawList& draw, const Projector& project, const Bounds& box) {
  std::array<std::optional<ImVec2>, 8> p;
  for (int i = 0; i < 8; ++i)
    p[static_cast<size_t>(i)] =
        project({(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z});
  const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                            {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges)
    if (p[static_cast<size_t>(e[0])] && p[static_cast<size_t>(e[1])])
      draw.AddLine(*p[static_cast<size_t>(e[0])], *p[static_cast<size_t>(e[1])], IM_COL32(255, 170, 0, 255), 1.5f);
}

// The translate handle: an arrow per world axis from the object's position.
// Dragging one moves the object along that axis by the pointer's travel along
// the arrow as drawn; the edit is one step, sealed when the button goes up.
struct Gizmo {
  int axis = -1;     // the arrow being dragged
  Vec3 start{0.0f};  // the object's local position when the drag began
  float pixelsPerUnit = 1.0f;
  ImVec2 direction{0, 0};  // the arrow on screen, unit length
  ImVec2 pressed{0, 0};
};

float Dot(ImVec2 a, ImVec2 b) { return a.x * b.x + a.y * b.y; }

// True while the handle has the pointer (the frame its drag ends included).
bool TranslateHandle(EditorState& state, ImDrawList& draw, const Projector& project, SceneObject& object,
                     bool hovered) {
  static Gizmo gizmo;
  const Transform& t = object.GetTransform();
  const Vec3 at = t.Position();
  const auto base = project(at);
  if (!base) return false;
  const float length = state.camera.distance * 0.15f;
  const ImU32 colours[3] = {IM_COL32(230, 60, 60, 255), IM_COL32(60, 200, 60, 255), IM_COL32(70, 110, 240, 255)};
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  int near = -1;
  ImVec2 tips[3];
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 d{0.0f};
    d[axis] = length;
    const auto tip = project(at + d);
    if (!tip) continue;
    tips[axis] = *tip;
    const bool lit = gizmo.axis == axis;
    draw.AddLine(*base, *tip, colours[axis], lit ? 4.0f : 2.5f);
    draw.AddCircleFilled(*tip, 6.0f, colours[axis]);
    const ImVec2 off{mouse.x - tip->x, mouse.y - tip->y};
    if (Dot(off, off) < 100.0f) near = axis;
  }
  const Json id = state.selected;
  if (gizmo.axis < 0 && hovered && near >= 0 && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    const ImVec2 arrow{tips[near].x - base->x, tips[near].y - base->y};
    const float pixels = std::sqrt(Dot(arrow, arrow));
    if (pixels < 1.0f) return false;
    gizmo = {near, t.LocalPosition(), pixels / length, {arrow.x / pixels, arrow.y / pixels}, mouse};
  }
  if (gizmo.axis < 0) return false;
  if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
    gizmo.axis = -1;
    state.session->History().Seal();
    return true;
  }
  const ImVec2 moved{mouse.x - gizmo.pressed.x, mouse.y - gizmo.pressed.y};
  const float units = Dot(moved, gizmo.direction) / gizmo.pixelsPerUnit;
  Vec3 worldStep{0.0f};
  worldStep[gizmo.axis] = units;
  // The step is along a world axis; the file holds the local position.
  Vec3 local = gizmo.start;
  if (const Transform* parent = t.Parent())
    local += glm::inverse(parent->Rotation()) * worldStep / parent->WorldScale();
  else
    local += worldStep;
  const SceneDocument& doc = state.session->Document();
  state.Request(
      [&doc, id, local] {
        return SetObjectKey(doc, id, "position", Json::array({local.x, local.y, local.z}));
      },
      fmt::format("{} position", id.dump()));
  return true;
}

// The document object a picked one stands for: itself, or the nearest ancestor the file names.
Json DocumentIdOf(EditorState& state, SceneObject* object) {
  for (; object; object = object->Parent()) {
    Json id = state.session->Live().IdOf(*object);
    if (!id.is_null()) return id;
  }
  return nullptr;
}

// The run in the viewport: stepped by the display's frame time (long frames
// capped, as the player caps stalls) and drawn by its own renderer from the
// scene's cameras. Its input comes from the window's events (ForwardToPlay).
void DrawPlay(EditorState& state, int width, int height) {
  PlaySession& play = *state.play;
  World& world = play.GetWorld();
  UiSystem::Of(world).SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  const float dt = std::clamp(ImGui::GetIO().DeltaTime, 0.0f, 1.0f / 15.0f);
  for (std::string& line : play.Step(dt)) state.session->Note(std::move(line));
  ++state.playedFrames;
  state.playRenderer->Render(world, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(state.playRenderer->OutputTexture())),
               {static_cast<float>(width), static_cast<float>(height)}, {0, 1}, {1, 0});
}

}  // namespace

void DrawViewport(EditorState& state, const PanelArea& area) {
  ImGui::SetNextWindowPos({area.x, area.y});
  ImGui::SetNextWindowSize({area.width, area.height});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
  ImGui::Begin("Viewport", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar();
  const ImVec2 size = ImGui::GetContentRegionAvail();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  Camera& camera = *state.viewCamera;
  World& world = state.session->Live().GetWorld();
  SceneObject* selected = state.selected.is_null() ? nullptr : state.session->Live().Find(state.selected);
  if (state.frameSelection) {
    state.frameSelection = false;
    if (auto box = selected ? WorldBounds(*selected) : SceneBounds(world))
      state.camera.Frame(*box, camera.fieldOfView);
    else if (selected)
      state.camera.pivot = selected->GetTransform().Position();
  }
  state.camera.ApplyTo(camera.GetTransform());
  const int width = std::max(1, static_cast<int>(size.x));
  const int height = std::max(1, static_cast<int>(size.y));
  state.viewport = {origin.x, origin.y, static_cast<float>(width), static_cast<float>(height)};
  if (state.play) {
    DrawPlay(state, width, height);
    ImGui::End();
    return;
  }
  // An editor mostly sits still: the scene is drawn again only when the view,
  // the panel's size or the scene changed, and the last image is shown otherwise.
  const EditorCamera& c = state.camera;
  const std::string view = fmt::format("{} {} {} {} {} {} {} {} {}", width, height, c.pivot.x, c.pivot.y, c.pivot.z,
                                       c.yaw, c.pitch, c.distance, state.session->BuildCount());
  if (view != state.drawnView || state.renderer->OutputTexture() == 0) {
    state.renderer->Render(world, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state.drawnView = view;
    state.redrew = true;
  }
  // The target's rows run from the bottom: flip it as it is shown.
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(state.renderer->OutputTexture())),
               {static_cast<float>(width), static_cast<float>(height)}, {0, 1}, {1, 0});
  const bool hovered = ImGui::IsItemHovered();
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  const Projector project{camera, origin, {static_cast<float>(width), static_cast<float>(height)}};
  bool handleInUse = false;
  if (selected) {
    if (auto box = WorldBounds(*selected)) Outline(draw, project, *box);
    handleInUse = TranslateHandle(state, draw, project, *selected, hovered);
  }
  const ImGuiIO& io = ImGui::GetIO();
  if (hovered) {
    if (io.MouseWheel != 0.0f) state.camera.Zoom(io.MouseWheel);
    const bool pan = ImGui::IsMouseDragging(ImGuiMouseButton_Middle) ||
                     (io.KeyShift && ImGui::IsMouseDragging(ImGuiMouseButton_Right));
    if (pan)
      state.camera.Pan({io.MouseDelta.x, io.MouseDelta.y});
    else if (ImGui::IsMouseDragging(ImGuiMouseButton_Right))
      state.camera.Orbit({io.MouseDelta.x, io.MouseDelta.y});
    // A click, not the end of a handle's drag, selects.
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) && !handleInUse &&
        ImGui::GetIO().MouseDragMaxDistanceSqr[0] < 16.0f) {
      const Vec2 point{(io.MousePos.x - origin.x) / static_cast<float>(width),
                       1.0f - (io.MousePos.y - origin.y) / static_cast<float>(height)};
      const Json picked = DocumentIdOf(state, PickObject(world, camera, point));
      if (picked.is_null())
        state.selected = nullptr;
      else
        Select(state, picked);
    }
  }
  ImGui::End();
}

}  // namespace vx::editor
