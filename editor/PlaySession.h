// Play in the viewport: the edited scene, as its text stands, built into a
// world and a store of their own and run frame by frame; Stop throws both
// away, so the edited scene (document, live world, history) is exactly as it
// was before Play, and no record of the player's is written.
#pragma once

#include "editor/EditorWorld.h"
#include "editor/LiveScene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx {
class QueuedInput;
class World;
}  // namespace vx

namespace vx::editor {

class SceneDocument;

// The times of the taps of the content folder's autoplay script (its "tap"
// events at "seconds"); throws std::runtime_error when it cannot be read.
std::vector<double> AutoplayTaps(const std::filesystem::path& content);

class PlaySession {
 public:
  // Builds the document's scene (creation hooks run, as a load does); throws
  // SceneError when the reader refuses it. `plan` completes the world's setup (MakeEditorWorld).
  PlaySession(const SceneDocument& document, const std::filesystem::path& content,
              const std::function<void(WorldSetup&)>& plan);

  World& GetWorld() const { return *world_->world; }
  // Where the viewport's presses and keys go.
  QueuedInput& Input() const { return *input_; }
  // One frame of `seconds`; the error lines it logged.
  std::vector<std::string> Step(float seconds);
  // "Play from here": the level plays itself, frames of 1/60 s, to `seconds`
  // of its song (taps at `taps` seconds of game time launch the platform and
  // start the run, as the autoplay script has them), then the guide markers
  // stop turning and the line is the player's. Throws std::runtime_error
  // naming why the moment is not reached.
  void StartFrom(double seconds, const std::vector<double>& taps);

  // Paused, the run stands still (its input waits) until it goes on or is
  // stepped; the window shows the frame it stopped on.
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  // Pauses, and the next Advance runs exactly one frame of kStepSeconds.
  void StepOnce();
  static constexpr float kStepSeconds = 1.0f / 60.0f;
  // What the window calls each of its frames: a frame of `seconds` unless
  // paused (a step asked for runs one). The frame's error lines, or none when
  // no frame ran.
  std::optional<std::vector<std::string>> Advance(float seconds);

 private:
  std::unique_ptr<EditorWorld> world_;
  std::unique_ptr<LiveScene> scene_;
  QueuedInput* input_ = nullptr;
  bool paused_ = false;
  bool stepAsked_ = false;  // a single frame to run while paused
};

}  // namespace vx::editor
