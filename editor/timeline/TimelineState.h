// What the timeline keeps while the editor is open: the level's song (loaded
// again when the line's clip changes), the stretch shown and the playhead,
// the song's own player, and the ghost path, made again once an edit settled.
#pragma once

#include "editor/timeline/GhostPath.h"
#include "editor/timeline/SongPlayer.h"
#include "editor/timeline/TimelineMarks.h"
#include "editor/timeline/TimelineSong.h"
#include "editor/timeline/TimelineView.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vx {
class AssetLibrary;
}

namespace vx::editor {

class LiveScene;
class SceneDocument;

struct TimelineState {
  using Clock = std::chrono::steady_clock;
  // An edit is left this long before the level is played again, so a drag
  // or typing makes one run, not one a frame.
  static constexpr std::chrono::milliseconds kSettle{250};

  TimelineSong song;
  bool songLoaded = false;
  TimelineView view;
  std::array<float, 4> track{};  // where the panel last drew its track: x, y, width, height in window pixels
  std::unique_ptr<SongPlayer> player;

  // "Place at playhead" and a dragged mark go to the nearest 1/snapDivision beat (1, 2, 3 or 4).
  int snapDivision = 1;
  // A mark held by the mouse: its object and the moment it stood at; the move is made when it is let go.
  struct MarkDrag {
    nlohmann::json id;
    double from = 0;
    bool dragged = false;  // a click alone moves nothing
  };
  std::optional<MarkDrag> markDrag;

  GhostSimulation simulate;  // empty: no ghost path
  std::optional<GhostPath> ghost;
  std::string ghostError;           // why the last run could not be made
  std::vector<TimelineMark> marks;  // on the ghost's path, of the scene the ghost was made from
  nlohmann::json shownSelection;    // the selection the playhead last went to
  uint64_t ghostRevision = 0;       // the document revision the ghost was made from
  bool ghostMade = false;
  uint64_t seenRevision = 0;
  Clock::time_point changedAt{};  // when the document last changed

  // Once a frame, before the panels draw: loads the song when the line's clip
  // changed, plays the level again once an edit settled, and follows the
  // song while it plays; the marks are found on the ghost in `live` (none
  // without it). `note` takes the console's lines.
  void Update(const SceneDocument& document, const LiveScene* live, const std::filesystem::path& content,
              const AssetLibrary& assets, double frameSeconds, const std::function<void(std::string)>& note,
              Clock::time_point now);
  // Something moves by itself (the song plays, a ghost run waits): the editor draws on without input.
  bool Busy();
};

// What the timeline showed, for the editor's report: the song and its grid,
// the playhead, the song's player, the ghost run.
nlohmann::json TimelineReport(TimelineState& timeline);

}  // namespace vx::editor
