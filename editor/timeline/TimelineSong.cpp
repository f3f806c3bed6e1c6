/*
 * Turns a level's scene JSON into the song the timeline draws. The scene's line gives a clip name,
 * the `assets` list maps that name to a path under the content folder, and the course code decodes
 * and analyses the file there. A stage that finds nothing returns early with a note or an error,
 * so decoding starts with a clip and a file already set.
 */
#include "editor/timeline/TimelineSong.h"

#include "SongAnalysis.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace vx::editor {

namespace {

using Json = nlohmann::json;

// The result points into `object`, so it is good for as long as that JSON lives unchanged.
const Json* Component(const Json& object, const std::string& type) {
  const auto components = object.find("components");
  if (components == object.end() || !components->is_array()) return nullptr;
  for (const Json& c : *components)
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

}  // namespace

bool LevelHasLine(const Json& scene) {
  const auto objects = scene.find("objects");
  if (objects == scene.end() || !objects->is_array()) return false;
  for (const Json& object : *objects)
    if (object.is_object() && Component(object, "MainLine")) return true;
  return false;
}

std::string LevelSongClip(const Json& scene) {
  const auto objects = scene.find("objects");
  if (objects == scene.end() || !objects->is_array()) return {};
  for (const Json& object : *objects) {
    // A line without a usable source does not end the search; a later object with a `MainLine` may
    // still name the clip.
    if (!object.is_object() || !Component(object, "MainLine")) continue;
    const Json* source = Component(object, "AudioSource");
    if (!source) continue;
    const auto fields = source->find("fields");
    if (fields == source->end() || !fields->is_object()) continue;
    if (const auto clip = fields->find("Clip"); clip != fields->end() && clip->is_string())
      return clip->get<std::string>();
  }
  return {};
}

TimelineSong LoadTimelineSong(const Json& scene, const std::filesystem::path& content) {
  TimelineSong song;
  song.clip = LevelSongClip(scene);
  if (song.clip.empty()) {
    song.note = "no song: the level's line has no AudioSource with a clip";
    return song;
  }
  // The loop runs on after a match, so of two clips with the same name the later one gives the
  // file.
  for (const Json& asset : scene.value("assets", Json::array()))
    if (asset.is_object() && asset.value("kind", "") == "clip" && asset.value("name", "") == song.clip)
      song.file = content / asset.value("file", "");
  if (song.file.empty()) {
    song.error = fmt::format("song \"{}\": the scene lists no clip of that name", song.clip);
    return song;
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    const course::SongSamples samples = course::DecodeSong(song.file);
    // Stored before the analysis runs: if that throws a `SongError`, the waveform can still be
    // drawn while the grid stays empty and the tempo 0.
    song.waveform = Waveform(samples.mono, samples.sampleRate);
    const course::SongAnalysis analysis = course::AnalyseSong(samples, song.file.string());
    song.grid = BeatGrid(analysis.beats, analysis.sections);
    song.tempo = analysis.tempo;
  } catch (const course::SongError& e) {
    song.error = fmt::format("the timeline has no beats: {}", e.what());
  }
  song.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return song;
}

}  // namespace vx::editor
