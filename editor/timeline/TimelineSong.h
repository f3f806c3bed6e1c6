// What the timeline shows of a level's song: the clip the line's
// `AudioSource` plays, decoded once into a waveform and analysed for beats
// and sections by the course builder's own analysis, so the grid is the one a
// built level was laid on.
#pragma once

#include "editor/timeline/BeatGrid.h"
#include "editor/timeline/Waveform.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace vx::editor {

struct TimelineSong {
  std::string clip;            // the clip's asset name; empty: the level has no song
  std::filesystem::path file;  // the song's file in the content folder
  Waveform waveform;           // empty when the song could not be read
  BeatGrid grid;               // empty when it could not be analysed
  double tempo = 0;            // beats per minute
  double loadSeconds = 0;      // what decoding and analysing took
  // Why there is no song or no grid: a note for a level without one, the
  // analysis's error for a song it cannot read. Empty when both are there.
  std::string note, error;
};

// Whether the scene has a line (an object with a `MainLine`): only then is there a run to follow.
bool LevelHasLine(const nlohmann::json& scene);

// The clip of the `AudioSource` on the scene's line (the object with a
// `MainLine`), as a scene's text names it; empty when there is none.
std::string LevelSongClip(const nlohmann::json& scene);

// Loads the song of the scene's line from `content`. Never throws: what went
// wrong is the result's note or error.
TimelineSong LoadTimelineSong(const nlohmann::json& scene, const std::filesystem::path& content);

}  // namespace vx::editor
