// The viewport: the live scene drawn by the game's renderer from the editor's
// camera, into the renderer's own target, shown as an image. Left click
// selects what is under the pointer; right drag orbits, middle drag (or
// shift + right) pans, the wheel zooms; F frames the selection, whose world
// box is outlined. The selection's handle moves, turns or scales it along an
// axis (editor/HandleDrag.h): one undo step per drag.
#include "editor/EditorState.h"

#include "editor/HandleDrag.h"
#include "editor/ScenePicking.h"
#include "editor/ViewProjector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL_scancode.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace vx::editor {

namespace {

using Json = nlohmann::json;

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

float Dot(ImVec2 a, ImVec2 b) { return a.x * b.x + a.y * b.y; }
ImVec2 Minus(ImVec2 a, ImVec2 b) { return {a.x - b.x, a.y - b.y}; }
float Cross(ImVec2 a, ImVec2 b) { return a.x * b.y - a.y * b.x; }

// The point's distance in pixels from the segment a-b.
float DistanceToSegment(ImVec2 p, ImVec2 a, ImVec2 b) {
  const ImVec2 ab = Minus(b, a);
  const float t = std::clamp(Dot(Minus(p, a), ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  const ImVec2 off = Minus(p, {a.x + ab.x * t, a.y + ab.y * t});
  return std::sqrt(Dot(off, off));
}

constexpr int kRingPoints = 48;

// A unit vector across the axis: where a turn ring starts.
Vec3 RingArm(const Vec3& axis) { return glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? kUp : kRight)); }
constexpr float kGrabPixels = 8.0f;

// The selection's handle. Move and scale: an arrow per axis (scale's with a
// square tip), dragged along the arrow as drawn. Turn: a ring per axis,
// dragged around the object's centre as seen. The pose at the press is kept,
// so each frame's value is computed from it, never from the last frame's;
// the drag is one undo step, sealed when the button goes up.
struct HandleDragState {
  int axis = -1;  // the axis being dragged; -1 while none is
  HandleMode mode = HandleMode::Translate;
  DragStart start;
  ImVec2 pressed{0, 0}, centre{0, 0};
  ImVec2 direction{0, 0};      // move and scale: the arrow on screen, unit length
  float pixelsPerUnit = 1.0f;  // move and scale: the arrow's pixels per world unit
  float turnSense = 1.0f;      // turn: +1 when a positive turn goes clockwise on screen
  float degrees = 0.0f;        // turn: the angle dragged so far, unwrapped
  ImVec2 last{0, 0};           // turn: the pointer last frame
};

// True while the handle has the pointer (the frame its drag ends included).
bool TransformHandle(EditorState& state, ImDrawList& draw, const Projector& project, SceneObject& object,
                     bool hovered) {
  static HandleDragState drag;
  const Transform& t = object.GetTransform();
  const DragStart now = drag.axis >= 0 ? drag.start : DragStart::Of(t);
  const Vec3 at = now.worldPosition;
  const auto base = project(at);
  if (!base) return false;
  const HandleMode mode = drag.axis >= 0 ? drag.mode : state.handleMode;
  // Scale always goes along the object's own axes.
  const HandleSpace space = mode == HandleMode::Scale ? HandleSpace::Local : state.handleSpace;
  const float length = state.camera.distance * 0.15f;
  const ImU32 colours[3] = {IM_COL32(230, 60, 60, 255), IM_COL32(60, 200, 60, 255), IM_COL32(70, 110, 240, 255)};
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  int near = -1;
  float nearest = kGrabPixels;
  ImVec2 tips[3];
  for (int axis = 0; axis < 3; ++axis) {
    const Vec3 direction = HandleAxis(now, axis, space);
    const float width = drag.axis == axis ? 4.0f : 2.5f;
    if (mode == HandleMode::Rotate) {
      // The ring in the plane across the axis.
      const Vec3 across = RingArm(direction);
      std::optional<ImVec2> previous;
      for (int i = 0; i <= kRingPoints; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / kRingPoints;
        const auto p = project(at + glm::angleAxis(angle, direction) * across * length);
        if (p && previous) {
          draw.AddLine(*previous, *p, colours[axis], width);
          if (const float d = DistanceToSegment(mouse, *previous, *p); d < nearest) {
            nearest = d;
            near = axis;
          }
        }
        previous = p;
      }
      continue;
    }
    const auto tip = project(at + direction * length);
    if (!tip) continue;
    tips[axis] = *tip;
    draw.AddLine(*base, *tip, colours[axis], width);
    if (mode == HandleMode::Scale)
      draw.AddRectFilled({tip->x - 5, tip->y - 5}, {tip->x + 5, tip->y + 5}, colours[axis]);
    else
      draw.AddCircleFilled(*tip, 6.0f, colours[axis]);
    if (const ImVec2 off = Minus(mouse, *tip); std::sqrt(Dot(off, off)) < nearest + 2.0f) {
      nearest = std::sqrt(Dot(off, off));
      near = axis;
    }
  }
  const Json id = state.selected;
  if (drag.axis < 0 && hovered && near >= 0 && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    HandleDragState d;
    d.mode = mode;
    d.start = now;
    d.pressed = d.last = mouse;
    d.centre = *base;
    if (mode == HandleMode::Rotate) {
      // Which way a small positive turn of a point on the ring goes on screen.
      const Vec3 direction = HandleAxis(now, near, space);
      const Vec3 side = RingArm(direction);
      const auto p0 = project(at + side * length);
      const auto p1 = project(at + glm::angleAxis(0.1f, direction) * side * length);
      if (!p0 || !p1) return false;
      d.turnSense = Cross(Minus(*p0, *base), Minus(*p1, *base)) >= 0.0f ? 1.0f : -1.0f;
    } else {
      const ImVec2 arrow = Minus(tips[near], *base);
      const float pixels = std::sqrt(Dot(arrow, arrow));
      if (pixels < 1.0f) return false;
      d.pixelsPerUnit = pixels / length;
      d.direction = {arrow.x / pixels, arrow.y / pixels};
    }
    d.axis = near;
    drag = d;
  }
  if (drag.axis < 0) return false;
  if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
    drag.axis = -1;
    state.session->History().Seal();
    return true;
  }
  Snapping snap = state.snapping;
  snap.on = snap.on != ImGui::GetIO().KeyCtrl;
  const float along = Dot(Minus(mouse, drag.pressed), drag.direction) / drag.pixelsPerUnit;
  std::string key;
  Json value;
  switch (drag.mode) {
    case HandleMode::Translate: {
      const Vec3 p = MovedPosition(drag.start, drag.axis, space, along, snap);
      key = "position";
      value = Json::array({p.x, p.y, p.z});
      break;
    }
    case HandleMode::Rotate: {
      // Screen angles grow clockwise (y runs down); unwrapped frame by frame so a drag may go round.
      const ImVec2 from = Minus(drag.last, drag.centre), to = Minus(mouse, drag.centre);
      if (Dot(to, to) > 4.0f && Dot(from, from) > 4.0f)
        drag.degrees += glm::degrees(std::atan2(Cross(from, to), Dot(from, to)));
      drag.last = mouse;
      const Vec3 e = RotatedEuler(drag.start, drag.axis, space, drag.degrees * drag.turnSense, snap);
      key = "rotation";
      value = Json::array({e.x, e.y, e.z});
      break;
    }
    case HandleMode::Scale: {
      const Vec3 s = ScaledScale(drag.start, drag.axis, 1.0f + along / length, snap);
      key = "scale";
      value = Json::array({s.x, s.y, s.z});
      break;
    }
  }
  const SceneDocument& doc = state.session->Document();
  state.Request([&doc, id, key, value] { return SetObjectKey(doc, id, key, value); },
                fmt::format("{} {}", id.dump(), key));
  return true;
}

// The handle's mode, space and snapping, over the viewport's top left corner.
void HandleToolbar(EditorState& state) {
  const auto choice = [](const char* label, bool on) {
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    const bool pressed = ImGui::SmallButton(label);
    if (on) ImGui::PopStyleColor();
    ImGui::SameLine();
    return pressed;
  };
  if (choice("Move (W)", state.handleMode == HandleMode::Translate)) state.handleMode = HandleMode::Translate;
  if (choice("Turn (E)", state.handleMode == HandleMode::Rotate)) state.handleMode = HandleMode::Rotate;
  if (choice("Scale (R)", state.handleMode == HandleMode::Scale)) state.handleMode = HandleMode::Scale;
  if (choice(state.handleSpace == HandleSpace::World ? "World (L)" : "Local (L)", false))
    state.handleSpace = state.handleSpace == HandleSpace::World ? HandleSpace::Local : HandleSpace::World;
  ImGui::Checkbox("Snap (G)", &state.snapping.on);
  ImGui::SameLine();
  // The steps: grid (units), angle (degrees), scale.
  ImGui::SetNextItemWidth(44);
  ImGui::DragFloat("##grid", &state.snapping.gridStep, 0.05f, 0.01f, 1000.0f, "%.2f");
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("grid step (units)");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(36);
  ImGui::DragFloat("##angle", &state.snapping.angleStep, 0.5f, 0.1f, 180.0f, "%.0f°");
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("angle step (degrees)");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(44);
  ImGui::DragFloat("##scale", &state.snapping.scaleStep, 0.01f, 0.01f, 100.0f, "x%.2f");
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("scale step");
}

// The document's objects whose box's centre lies in the screen rectangle a-b.
std::vector<Json> ObjectsInRectangle(EditorState& state, const Projector& project, ImVec2 a, ImVec2 b) {
  const ImVec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  std::vector<Json> inside;
  for (const Json& entry : state.session->Document().Section("objects")) {
    if (!entry.is_object() || !entry.contains("id")) continue;
    const SceneObject* object = state.session->Live().Find(entry["id"]);
    const auto box = object ? WorldBounds(*object) : std::nullopt;
    const auto centre = box ? project(box->Center()) : std::nullopt;
    if (centre && centre->x >= lo.x && centre->x <= hi.x && centre->y >= lo.y && centre->y <= hi.y)
      inside.push_back(entry["id"]);
  }
  return inside;
}

// The fly keys held: D and A right and left, E and Q up and down, W and S ahead and back (by their places).
Vec3 FlyKeys(const ImGuiIO& io) {
  const auto held = [&](SDL_Scancode key) { return io.KeysDown[key] ? 1.0f : 0.0f; };
  return {held(SDL_SCANCODE_D) - held(SDL_SCANCODE_A), held(SDL_SCANCODE_E) - held(SDL_SCANCODE_Q),
          held(SDL_SCANCODE_W) - held(SDL_SCANCODE_S)};
}

// The document object a picked one stands for: itself, or the nearest ancestor the file names.
Json DocumentIdOf(EditorState& state, SceneObject* object) {
  for (; object; object = object->Parent()) {
    Json id = state.session->Live().IdOf(*object);
    if (!id.is_null()) return id;
  }
  return nullptr;
}

// The run in the viewport: the steps its clock found due this frame (the
// window player's clock: stalls capped, steered to the song) and drawn by its
// own renderer from the scene's cameras. Its input comes from the window's
// events (ForwardToPlay). Paused, it shows the step it stopped on, and a step
// runs one.
void DrawPlay(EditorState& state, int width, int height) {
  PlaySession& play = *state.play;
  World& world = play.GetWorld();
  UiSystem::Of(world).SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  if (auto errors = play.Advance()) {
    for (std::string& line : *errors) state.session->Note(std::move(line));
    ++state.playedFrames;
  }
  state.playRenderer->Render(world, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(state.playRenderer->OutputTexture())),
               {static_cast<float>(width), static_cast<float>(height)}, {0, 1}, {1, 0});
  if (play.Paused()) {
    const char* text = "Paused: Ctrl+Shift+P goes on, Ctrl+Alt+P steps a frame";
    const ImVec2 at = ImGui::GetItemRectMin();
    const ImVec2 size = ImGui::CalcTextSize(text);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddRectFilled({at.x, at.y}, {at.x + size.x + 20, at.y + size.y + 12}, IM_COL32(0, 0, 0, 170));
    draw.AddText({at.x + 10, at.y + 6}, IM_COL32(255, 200, 60, 255), text);
  }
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
  if (!state.play) HandleToolbar(state);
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
  camera.orthographic = state.camera.orthographic;
  camera.orthographicSize = state.camera.HalfHeight(camera.fieldOfView);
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
  const std::string view = fmt::format("{} {} {} {} {} {} {} {} {} {}", width, height, c.pivot.x, c.pivot.y, c.pivot.z,
                                       c.yaw, c.pitch, c.distance, c.orthographic, state.session->BuildCount());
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
  state.overlays = DrawSceneOverlays(draw, project, world, state.snapping.gridStep);
  DrawGhostPath(state, draw, project);
  // The selection outlined; an object with no mesh as a ring where it stands.
  for (const Json& id : state.selection)
    if (SceneObject* object = state.session->Live().Find(id)) {
      if (auto box = WorldBounds(*object))
        Outline(draw, project, *box);
      else if (auto at = project(object->GetTransform().Position()))
        draw.AddCircle(*at, 9.0f, IM_COL32(255, 170, 0, 255), 16, 2.0f);
    }
  if (selected) {
    handleInUse = TransformHandle(state, draw, project, *selected, hovered);
  }
  const ImGuiIO& io = ImGui::GetIO();
  // A left drag that did not start on the handle draws a box: what lies in it is selected (shift: added).
  static std::optional<ImVec2> boxFrom;
  if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !handleInUse) boxFrom = io.MouseClickedPos[0];
  if (boxFrom && handleInUse) boxFrom.reset();
  if (boxFrom && io.MouseDragMaxDistanceSqr[0] >= 16.0f) {
    draw.AddRectFilled(*boxFrom, io.MousePos, IM_COL32(255, 170, 0, 40));
    draw.AddRect(*boxFrom, io.MousePos, IM_COL32(255, 170, 0, 200));
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
      if (!io.KeyShift) Select(state, nullptr);
      for (const Json& id : ObjectsInRectangle(state, project, *boxFrom, io.MousePos))
        if (!state.selection.count(id)) ToggleSelected(state, id);
    }
  }
  if (boxFrom && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) boxFrom.reset();
  // Flying: once a fly key goes down over the view with the right button held,
  // until the button is let go, the mouse turns the view where it stands and
  // the keys move it (shift: three times as fast).
  const Vec3 fly = FlyKeys(io);
  if (!ImGui::IsMouseDown(ImGuiMouseButton_Right))
    state.flying = false;
  else if (hovered && fly != Vec3(0.0f))
    state.flying = true;
  if (state.flying) {
    state.camera.Fly(fly, io.DeltaTime * (io.KeyShift ? 3.0f : 1.0f));
    state.camera.Look({io.MouseDelta.x, io.MouseDelta.y});
  }
  if (hovered) {
    if (io.MouseWheel != 0.0f) state.camera.Zoom(io.MouseWheel);
    const bool pan = ImGui::IsMouseDragging(ImGuiMouseButton_Middle) ||
                     (io.KeyShift && ImGui::IsMouseDragging(ImGuiMouseButton_Right));
    if (pan && !state.flying)
      state.camera.Pan({io.MouseDelta.x, io.MouseDelta.y});
    else if (ImGui::IsMouseDragging(ImGuiMouseButton_Right) && !state.flying)
      state.camera.Orbit({io.MouseDelta.x, io.MouseDelta.y});
    // A click, not the end of a handle's drag, selects.
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) && !handleInUse &&
        ImGui::GetIO().MouseDragMaxDistanceSqr[0] < 16.0f) {
      const Vec2 point{(io.MousePos.x - origin.x) / static_cast<float>(width),
                       1.0f - (io.MousePos.y - origin.y) / static_cast<float>(height)};
      const Json picked = DocumentIdOf(state, PickObject(world, camera, point));
      if (io.KeyShift)
        ToggleSelected(state, picked);
      else
        Select(state, picked);
    }
  }
  ImGui::End();
}

}  // namespace vx::editor
