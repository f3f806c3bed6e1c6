// Play in the viewport: the edited scene, as its text stands, built into a
// world and a store of their own and run in the game's fixed steps on the
// window player's clock (steered to the level's song, presses counted at
// their moment: docs/frame.md), so a run plays as in the game whatever the
// editor's frame rate; Stop throws both
// away, so the edited scene (document, live world, history) is exactly as it
// was before Play, and no record of the player's is written.
#pragma once

#include "editor/EditorWorld.h"
#include "editor/LiveScene.h"
#include "engine/audio/WindowClock.h"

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
  // Where the viewport's presses and keys go, stamped with StampOf.
  QueuedInput& Input() const { return *input_; }
  // The game time of an event at wall time `wall` (WindowClock::WallOfEvent):
  // it counts in the step that holds its moment.
  double StampOf(double wall) const { return clock_.StampOf(wall - held_); }
  // One step of `seconds` of game time; the error lines it logged.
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
  // Pauses, and the next Advance runs exactly one step of kStepSeconds.
  void StepOnce();
  static constexpr float kStepSeconds = 1.0f / StepClock::kStepsPerSecond;
  // What the window calls at the start of each displayed frame, at wall time
  // `now` (WindowClock::WallNow), before it hands on the frame's events: which
  // steps are due, unless paused (a step asked for runs one; the wall time of a
  // pause is held back from the clock, so going on runs no burst).
  void BeginFrame(double now);
  // Runs the steps BeginFrame found due: their error lines, or none when no step ran.
  std::optional<std::vector<std::string>> Advance();

 private:
  std::unique_ptr<EditorWorld> world_;
  std::unique_ptr<LiveScene> scene_;
  QueuedInput* input_ = nullptr;
  WindowClock clock_;
  std::optional<double> lastNow_;    // the wall time of the last BeginFrame
  double held_ = 0.0;                // wall seconds spent paused, which the clock does not see
  FrameSteps due_{0, kStepSeconds};  // what the frame begun runs
  bool paused_ = false;
  bool stepAsked_ = false;  // a single step to run while paused
};

}  // namespace vx::editor
