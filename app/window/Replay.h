// Replays: every run played in the window is kept so it can be watched again.
// A replay holds what a run does not decide for itself: the scene, the seed,
// the quality level and the store's records at the start, and for each step
// of the game's logic its delta, its input, the screen size the interface was
// laid out on and the song positions the game read from the sound device.
// ("frames" in the file count steps; how they fell into displayed frames
// does not change the run, so it is not kept.) `vornex run --replay
// FILE` plays it headless through the runner, which then reports the same
// positions, events and records as the window run did (docs/runner.md).
// Depends on the runner, engine/input, engine/audio, engine/ui and
// engine/render (the quality level); draws nothing itself.
#pragma once

#include "app/run/Runner.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vx::app {

struct Replay {
  static constexpr int kFormat = 1;  // the file's "replay" field; others are refused
  std::string scene;                 // as the run was given it: a build-list name or a scene file
  uint64_t seed = 0;
  int quality = 0;                   // the quality level at the start
  std::map<std::string, int> store;  // the store's records at the start
  std::vector<float> deltas;         // one per step, exactly as given to World::Frame
  // The input of each frame, kept where it differs from the frame before.
  std::vector<std::pair<uint64_t, InputFrame>> input;
  // The interface's screen size, kept where it changed.
  std::vector<std::pair<uint64_t, Vec2>> screens;
  // What the game read of the sound backend in a frame (song positions and
  // playing flags), in the order it read them; frames without reads are left out.
  using Reading = std::variant<bool, double>;
  std::vector<std::pair<uint64_t, std::vector<Reading>>> readings;

  nlohmann::json ToJson() const;
  // Throws std::invalid_argument naming `label` and what is wrong.
  static Replay FromJson(const nlohmann::json& json, const std::string& label);
  static Replay FromFile(const std::filesystem::path& file);
  // Written beside itself and renamed into place. False, with an error line, when it cannot be.
  bool WriteFile(const std::filesystem::path& file) const;
};

// Records a run as it is played: wraps the world's input source and sound
// backend, and takes each frame's delta and screen size from the window.
class ReplayRecorder {
 public:
  ReplayRecorder();
  ~ReplayRecorder();
  // After the world's modules are added, before the scene loads.
  void Attach(World& world, const RunOptions& options);
  // Around each step (World::Frame): only what the game reads inside a step is kept
  // (the window's own look at the song, to steer its clock, is not the game's).
  void BeginFrame(World& world, float delta);
  void EndFrame();
  const Replay& Recording() const { return replay_; }

  struct Shared;  // what the recorder's layers in the world write into

 private:
  std::shared_ptr<Shared> shared_;
  Replay replay_;
};

// Keeps `replay` in `folder` as a new file and removes the oldest ones beyond
// `keep`. Returns the file written, or an empty path (with an error line).
std::filesystem::path KeepReplay(const Replay& replay, const std::filesystem::path& folder, size_t keep = 20);

// Readies `options` to play the replay in `file` headless: its scene, seed,
// frames, input and readings, with the recorded records put in the run's
// store (a throwaway one unless --store names one). Throws RunError(2) for a
// file that cannot be read or is not a replay.
void UseReplay(RunOptions& options, const std::filesystem::path& file);

}  // namespace vx::app
