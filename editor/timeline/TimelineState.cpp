/*
 * Keeps the timeline in step with the document, frame by frame. A new revision reloads the song at
 * once if its clip changed, while the ghost run waits until edits have settled; marks are then
 * found from the ghost and the song's grid, so both come first. `Busy` keeps frames coming while
 * such work is pending, and `TimelineReport` writes the resulting state as JSON.
 */
#include "editor/timeline/TimelineState.h"

#include "editor/SceneDocument.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/AssetLibrary.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vx::editor {

void TimelineState::Update(const SceneDocument& document, const LiveScene* live, const std::filesystem::path& content,
                           const AssetLibrary& assets, double frameSeconds,
                           const std::function<void(std::string)>& note, Clock::time_point now) {
  bool findMarks = false;
  // `songLoaded` forces the first pass, even for a document whose revision equals the initial
  // `seenRevision` of 0.
  const bool changed = document.Revision() != seenRevision || !songLoaded;
  if (changed) {
    seenRevision = document.Revision();
    changedAt = now;
  }
  // Edits that leave the clip name alone keep the song, and with it the zoom and playhead.
  if (changed && (!songLoaded || LevelSongClip(document.Json()) != song.clip)) {
    song = LoadTimelineSong(document.Json(), content);
    songLoaded = true;
    view = TimelineView{};
    view.songSeconds = song.waveform.Seconds();
    if (!song.error.empty()) note(song.error);
    findMarks = true;
    if (player) {
      const AudioClip* clip = song.clip.empty() ? nullptr : assets.Get<AudioClip>(song.clip);
      player->SetSong(clip ? clip->Samples() : nullptr);
    }
  }
  // Each new revision restarts the wait: edits at 0 and 100 ms give one run, at 350 ms or the
  // first frame after.
  if (simulate && (!ghostMade || ghostRevision != document.Revision()) && now - changedAt >= kSettle) {
    // Set before the run, so a simulation that throws is not tried again each frame but waits for
    // the next revision.
    ghostMade = true;
    ghostRevision = document.Revision();
    ghost.reset();
    marks.clear();
    ghostError.clear();
    // A scene without a line (a menu, a test scene) has no run to follow.
    if (LevelHasLine(document.Json())) {
      try {
        ghost = simulate(document.Text());
        findMarks = true;
      } catch (const std::exception& e) {
        ghostError = fmt::format("no ghost path: {}", e.what());
        note(ghostError);
      }
    }
  }
  // After an edit `live` and the old ghost may differ, so the old marks stay until a ghost of this
  // revision exists.
  if (findMarks && ghost && live && ghostRevision == document.Revision()) marks = FindMarks(*live, *ghost, song.grid);
  if (player) {
    // Read before `Advance`, so the playhead also follows on the frame where playback stops; a
    // stopped player leaves it where the user put it.
    const bool wasPlaying = player->Playing();
    player->Advance(frameSeconds);
    if (wasPlaying) view.Seek(player->Time());
  }
}

nlohmann::json TimelineReport(TimelineState& t) {
  using Json = nlohmann::json;
  const TimelineSong& s = t.song;
  Json report = {{"clip", s.clip},
                 {"file", s.file.string()},
                 {"seconds", s.waveform.Seconds()},
                 {"beats", s.grid.Beats().size()},
                 {"sections", s.grid.Sections().size()},
                 {"tempo", s.tempo},
                 {"loadMs", s.loadSeconds * 1000.0},
                 {"note", s.note},
                 {"error", s.error},
                 {"playhead", t.view.playhead},
                 {"shown", {t.view.start, t.view.start + t.view.span}},
                 {"track", t.track},
                 {"songPlaying", t.player && t.player->Playing()},
                 {"songTime", t.player ? t.player->Time() : 0.0},
                 {"ghost", nullptr}};
  size_t flagged = 0;
  for (const TimelineMark& m : t.marks) flagged += m.flagged;
  report["marks"] = t.marks.size();
  report["offBeatTurns"] = flagged;
  if (t.ghost) {
    // Indexed by the enum's value, so the names must keep the enum's order.
    static constexpr const char* kEnds[] = {"won", "lost", "stopped", "out of time"};
    report["ghost"] = {{"frames", t.ghost->positions.size()},
                       {"end", kEnds[static_cast<int>(t.ghost->end)]},
                       {"endFrame", t.ghost->endFrame},
                       {"reason", t.ghost->reason},
                       {"runMs", t.ghost->runSeconds * 1000.0}};
  } else if (!t.ghostError.empty()) {
    report["ghost"] = {{"error", t.ghostError}};
  }
  return report;
}

// True during the settling wait too: without further frames `Update` would not notice that the
// time had passed.
bool TimelineState::Busy() {
  return (player && player->Playing()) || (simulate && (!ghostMade || ghostRevision != seenRevision));
}

}  // namespace vx::editor
