// The timeline along the bottom of the editor: the song's waveform under its
// beat grid (downbeats and section changes marked), the playhead with its time
// and beat, and the ghost run's end; and the ghost path over the viewport.
#include "editor/EditorState.h"
#include "editor/timeline/PathPlacement.h"
#include "editor/timeline/TimelineState.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace vx::editor {

namespace {

constexpr ImU32 kWave = IM_COL32(90, 150, 200, 255);
constexpr ImU32 kBeat = IM_COL32(255, 255, 255, 45);
constexpr ImU32 kDownbeat = IM_COL32(255, 255, 255, 120);
constexpr ImU32 kSection = IM_COL32(255, 170, 40, 255);
constexpr ImU32 kPlayhead = IM_COL32(255, 80, 80, 255);
constexpr ImU32 kGhost = IM_COL32(200, 230, 255, 150);
constexpr ImU32 kGhostEnd = IM_COL32(255, 60, 60, 255);
constexpr ImU32 kMarker = IM_COL32(255, 255, 120, 255);
constexpr ImU32 kTurnMark = IM_COL32(255, 110, 200, 255);
constexpr ImU32 kDiamondMark = IM_COL32(90, 230, 255, 255);
constexpr ImU32 kCrownMark = IM_COL32(255, 210, 60, 255);
constexpr ImU32 kFinishMark = IM_COL32(120, 230, 120, 255);
constexpr ImU32 kOtherMark = IM_COL32(190, 190, 190, 255);
constexpr ImU32 kSelectedMark = IM_COL32(255, 255, 255, 255);
constexpr float kMarkBand = 0.3f;          // the marks stand in the lowest part of the track
constexpr size_t kRedFrames = 60;          // a run that did not win: its last second drawn red
constexpr float kBeatHitPixels = 4.0f;     // a click this close to a beat's line plays the beat
constexpr float kFewestBeatPixels = 5.0f;  // beats closer than this: only the downbeats are drawn

// Beats and bars counted from 1, as a musician counts them: "beat 37.50  bar 10.1".
std::string BeatLabel(const BeatGrid& grid, double seconds) {
  if (grid.Empty()) return "no beats";
  if (seconds < grid.Beats().front()) return "before the first beat";
  const double beat = grid.BeatAt(seconds);
  const auto whole = static_cast<long>(std::floor(beat));
  return fmt::format("beat {:.2f}  bar {}.{}", beat + 1, whole / BeatGrid::kBeatsPerBar + 1,
                     whole % BeatGrid::kBeatsPerBar + 1);
}

// The snap chooser and "Place at playhead": a guide marker, a primitive or one
// of the scene's templates where the line is at the snapped playhead.
void PlaceControls(EditorState& state, TimelineState& t) {
  static constexpr const char* kSnaps[] = {"1/1 beat", "1/2 beat", "1/3 beat", "1/4 beat"};
  ImGui::SetNextItemWidth(90);
  int snap = t.snapDivision - 1;
  if (ImGui::Combo("snap", &snap, kSnaps, IM_ARRAYSIZE(kSnaps))) t.snapDivision = snap + 1;
  ImGui::SameLine();
  // Without a ghost path there is no place to put anything.
  ImGui::BeginDisabled(!t.ghost || t.ghost->Empty() || state.play);
  if (ImGui::Button("Place at playhead")) ImGui::OpenPopup("place");
  ImGui::EndDisabled();
  if (!ImGui::BeginPopup("place")) return;
  const SceneDocument& doc = state.session->Document();
  const double at = t.song.grid.Snap(t.view.playhead, t.snapDivision);
  std::optional<PathThing> chosen;
  if (ImGui::MenuItem("Guide marker")) chosen = PathThing{PathThing::Kind::GuideMarker, {}, {}};
  for (const char* mesh : {"Cube", "Plane"})
    if (ImGui::MenuItem(mesh)) chosen = PathThing{PathThing::Kind::Primitive, mesh, {}};
  if (ImGui::BeginMenu("Template", !doc.Section("templates").empty())) {
    for (const nlohmann::json& entry : doc.Section("templates")) {
      if (!entry.is_object() || !entry.contains("id") || entry.contains("parent")) continue;
      ImGui::PushID(entry["id"].dump().c_str());
      if (ImGui::MenuItem(entry.value("name", entry["id"].dump()).c_str()))
        chosen = PathThing{PathThing::Kind::Template, {}, entry["id"]};
      ImGui::PopID();
    }
    ImGui::EndMenu();
  }
  ImGui::EndPopup();
  // The ghost is copied: a later frame may make it again before the edit is applied.
  if (chosen && t.ghost)
    state.Request([&doc, ghost = *t.ghost, at, what = *chosen] { return PlaceOnPath(doc, ghost, at, what); });
}

void Header(EditorState& state, TimelineState& t) {
  // The run starts at the playhead: the level plays itself there first (as the ghost does), then it is the player's.
  if (ImGui::Button("Play from here") && !state.play) {
    if (t.player) t.player->Stop();
    state.playFrom = t.view.playhead;
  }
  ImGui::SameLine();
  const bool playing = t.player && t.player->Playing();
  if (ImGui::Button(playing ? "Stop" : "Play song")) {
    if (playing)
      t.player->Stop();
    else if (t.player)
      t.player->Play(t.view.playhead);
  }
  ImGui::SameLine();
  PlaceControls(state, t);
  ImGui::SameLine();
  ImGui::Text("%.2f s  %s", t.view.playhead, BeatLabel(t.song.grid, t.view.playhead).c_str());
  if (t.song.tempo > 0) {
    ImGui::SameLine();
    ImGui::TextDisabled("%.1f bpm, analysed in %.0f ms", t.song.tempo, t.song.loadSeconds * 1000.0);
  }
  if (t.ghost) {
    ImGui::SameLine();
    const ImVec4 colour = t.ghost->end == GhostPath::End::Won ? ImVec4(0.5f, 0.9f, 0.5f, 1) : ImVec4(1, 0.35f, 0.3f, 1);
    ImGui::TextColored(colour, "ghost: %s (%.0f ms)", t.ghost->reason.c_str(), t.ghost->runSeconds * 1000.0);
  }
}

ImU32 MarkColour(const TimelineMark& m) {
  if (m.flagged) return kGhostEnd;
  if (m.turn) return kTurnMark;
  if (m.kind == "Diamond") return kDiamondMark;
  if (m.kind == "CrownTrigger") return kCrownMark;
  if (m.kind.rfind("Ending", 0) == 0) return kFinishMark;
  return kOtherMark;
}

// The mark whose tick is within a few pixels of `x` in the marks' band; null for none.
const TimelineMark* MarkAt(const TimelineState& t, float x, float y, ImVec2 size) {
  if (y < size.y * (1.0f - kMarkBand)) return nullptr;
  const TimelineMark* nearest = nullptr;
  float best = kBeatHitPixels;
  for (const TimelineMark& m : t.marks)
    if (const float d = std::abs(t.view.XAt(m.seconds, size.x) - x); d <= best) {
      best = d;
      nearest = &m;
    }
  return nearest;
}

void Marks(const EditorState& state, const TimelineState& t, ImDrawList& draw, ImVec2 at, ImVec2 size) {
  const float top = at.y + size.y * (1.0f - kMarkBand), bottom = at.y + size.y;
  for (const TimelineMark& m : t.marks) {
    if (m.seconds < t.view.start || m.seconds > t.view.start + t.view.span) continue;
    const float x = at.x + t.view.XAt(m.seconds, size.x);
    const bool selected = state.selection.count(m.id) != 0;
    draw.AddLine({x, selected ? at.y : top}, {x, bottom}, selected ? kSelectedMark : MarkColour(m), 2.0f);
    draw.AddTriangleFilled({x - 4, top}, {x + 4, top}, {x, top + 6}, MarkColour(m));
    if (m.flagged) draw.AddText({x + 3, top - 14}, kGhostEnd, "!");
  }
}

void Track(const EditorState& state, TimelineState& t, ImDrawList& draw, ImVec2 at, ImVec2 size) {
  draw.AddRectFilled(at, {at.x + size.x, at.y + size.y}, IM_COL32(25, 25, 30, 255));
  const TimelineView& v = t.view;
  const float middle = at.y + size.y * 0.5f;
  // One column a pixel, from the buckets it spans.
  if (!t.song.waveform.Empty())
    for (float x = 0; x < size.x; x += 1.0f) {
      const auto [lo, hi] = t.song.waveform.Range(v.SecondsAt(x, size.x), v.SecondsAt(x + 1.0f, size.x));
      if (hi <= lo) continue;
      draw.AddLine({at.x + x, middle - hi * size.y * 0.45f}, {at.x + x, middle - lo * size.y * 0.45f + 1.0f}, kWave);
    }
  const BeatGrid& grid = t.song.grid;
  if (!grid.Empty()) {
    const auto& beats = grid.Beats();
    const double spacing = v.XAt(beats.back(), size.x) - v.XAt(beats.front(), size.x);
    const bool every = spacing / static_cast<double>(beats.size()) >= kFewestBeatPixels;
    const auto first = std::lower_bound(beats.begin(), beats.end(), v.start);
    for (auto it = first; it != beats.end() && *it <= v.start + v.span; ++it) {
      const auto index = static_cast<size_t>(it - beats.begin());
      const bool down = BeatGrid::IsDownbeat(index);
      if (!down && !every) continue;
      const float x = at.x + v.XAt(*it, size.x);
      draw.AddLine({x, at.y + (down ? 0.0f : size.y * 0.3f)}, {x, at.y + size.y}, down ? kDownbeat : kBeat);
      if (down) draw.AddText({x + 2, at.y}, kDownbeat, std::to_string(index / BeatGrid::kBeatsPerBar + 1).c_str());
    }
    for (double s : grid.Sections())
      if (s >= v.start && s <= v.start + v.span) {
        const float x = at.x + v.XAt(s, size.x);
        draw.AddLine({x, at.y}, {x, at.y + size.y}, kSection, 2.0f);
        draw.AddText({x + 3, at.y + 14}, kSection, "section");
      }
  }
  if (t.ghost && t.ghost->end != GhostPath::End::Won && t.ghost->endFrame < t.ghost->songTimes.size()) {
    const float x = at.x + v.XAt(t.ghost->songTimes[t.ghost->endFrame], size.x);
    draw.AddLine({x, at.y}, {x, at.y + size.y}, kGhostEnd, 3.0f);
  }
  Marks(state, t, draw, at, size);
  const float x = at.x + v.XAt(v.playhead, size.x);
  draw.AddLine({x, at.y}, {x, at.y + size.y}, kPlayhead, 2.0f);
  if (t.song.clip.empty() || !t.song.error.empty()) {
    const std::string& why = t.song.error.empty() ? t.song.note : t.song.error;
    draw.AddText({at.x + 10, middle - 8}, t.song.error.empty() ? IM_COL32(200, 200, 200, 255) : kGhostEnd, why.c_str());
  }
}

// Clicks, drags and the wheel over the track: select a mark, seek, scrub, play a beat, scroll and zoom.
void TrackInput(EditorState& state, TimelineState& t, ImVec2 at, ImVec2 size) {
  const ImGuiIO& io = ImGui::GetIO();
  TimelineView& v = t.view;
  const float x = io.MousePos.x - at.x;
  const TimelineMark* mark = ImGui::IsItemHovered() ? MarkAt(t, x, io.MousePos.y - at.y, size) : nullptr;
  if (mark)
    ImGui::SetTooltip("%s (%s) at %.2f s%s", mark->name.c_str(), mark->kind.c_str(), mark->seconds,
                      mark->turn ? fmt::format(", {:+.0f} ms from the beat{}", mark->offBeat * 1000.0,
                                               mark->flagged ? ": off the beat" : "")
                                       .c_str()
                                 : "");
  if (mark && ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
    Select(state, mark->id);
    t.shownSelection = mark->id;
    v.playhead = mark->seconds;
    t.markDrag = TimelineState::MarkDrag{mark->id, mark->seconds};
    return;
  }
  if (t.markDrag) {
    // The playhead shows where the mark goes; let go, its object is carried along the path there.
    const double to = t.song.grid.Snap(std::clamp(v.SecondsAt(x, size.x), 0.0, v.songSeconds), t.snapDivision);
    if (ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
      t.markDrag->dragged = true;
      v.playhead = to;
    }
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
      const TimelineState::MarkDrag drag = *t.markDrag;
      t.markDrag.reset();
      if (drag.dragged && t.ghost && std::abs(to - drag.from) > 1e-6) {
        const SceneDocument& doc = state.session->Document();
        EditorSession* session = state.session;
        state.Request([&doc, session, ghost = *t.ghost, drag, to] {
          return MoveAlongPath(doc, session->Live(), ghost, drag.id, drag.from, to);
        });
      }
    }
    return;
  }
  if (ImGui::IsItemHovered() && io.MouseWheel != 0) {
    if (io.KeyCtrl)
      v.Zoom(std::pow(0.8, io.MouseWheel), v.SecondsAt(x, size.x));
    else
      v.Scroll(-io.MouseWheel * v.span * 0.1);
  }
  if (ImGui::IsItemHovered() && io.MouseWheelH != 0) v.Scroll(io.MouseWheelH * v.span * 0.1);
  if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
    const auto& beats = t.song.grid.Beats();
    const double seconds = v.SecondsAt(x, size.x);
    const auto near = std::lower_bound(beats.begin(), beats.end(), seconds);
    for (auto it : {near, near == beats.begin() ? near : near - 1}) {
      if (it == beats.end() || it + 1 == beats.end()) continue;
      if (std::abs(v.XAt(*it, size.x) - x) <= kBeatHitPixels) {
        v.playhead = *it;
        if (t.player) t.player->Play(*it, *(it + 1) - *it);
        return;
      }
    }
    v.playhead = std::clamp(seconds, 0.0, v.songSeconds);
  } else if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
    v.playhead = std::clamp(v.SecondsAt(x, size.x), 0.0, v.songSeconds);
  }
}

}  // namespace

void DrawTimeline(EditorState& state, const PanelArea& area) {
  TimelineState& t = state.timeline;
  ImGui::SetNextWindowPos({area.x, area.y});
  ImGui::SetNextWindowSize({area.width, area.height});
  ImGui::Begin("Timeline", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  Header(state, t);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const ImVec2 size(std::max(1.0f, ImGui::GetContentRegionAvail().x), std::max(1.0f, ImGui::GetContentRegionAvail().y));
  ImGui::InvisibleButton("track", size);
  t.track = {at.x, at.y, size.x, size.y};
  TrackInput(state, t, at, size);
  // An object selected elsewhere (the viewport, the hierarchy): the playhead goes to its mark.
  if (state.selected != t.shownSelection) {
    t.shownSelection = state.selected;
    for (const TimelineMark& m : t.marks)
      if (m.id == state.selected) {
        t.view.Seek(m.seconds);
        break;
      }
  }
  Track(state, t, *ImGui::GetWindowDrawList(), at, size);
  // Space plays the song from the playhead and stops it, while no run plays and no field takes the keys.
  if (t.player && !state.play && !ImGui::GetIO().WantTextInput &&
      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space), false)) {
    if (t.player->Playing())
      t.player->Stop();
    else
      t.player->Play(t.view.playhead);
  }
  ImGui::End();
}

void DrawGhostPath(const EditorState& state, ImDrawList& draw, const Projector& project) {
  const TimelineState& t = state.timeline;
  if (!t.ghost || t.ghost->Empty()) return;
  const GhostPath& ghost = *t.ghost;
  const size_t end = std::min(ghost.endFrame + 1, ghost.positions.size());
  // Points closer than a tenth of a unit add nothing a thin line shows.
  Vec3 from = ghost.positions.front();
  for (size_t f = 1; f < ghost.positions.size(); ++f) {
    const Vec3& to = ghost.positions[f];
    if (f + 1 < ghost.positions.size() && glm::distance(from, to) < 0.1f) continue;
    const bool last = f + kRedFrames >= end && ghost.end != GhostPath::End::Won;
    project.Line(draw, from, to, last ? kGhostEnd : kGhost, 1.5f);
    from = to;
  }
  if (ghost.end != GhostPath::End::Won) {
    const Vec3 where = ghost.positions[end - 1];
    if (const auto p = project(where)) {
      draw.AddCircleFilled(*p, 6.0f, kGhostEnd);
      draw.AddText({p->x + 8, p->y - 8}, kGhostEnd, ghost.reason.c_str());
    }
  }
  if (const auto p = project(ghost.At(t.view.playhead))) draw.AddCircleFilled(*p, 5.0f, kMarker);
}

}  // namespace vx::editor
