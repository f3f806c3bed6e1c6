// Play in the viewport: the edited scene, as its text stands, built into a
// world and a store of their own and run frame by frame; Stop throws both
// away, so the edited scene (document, live world, history) is exactly as it
// was before Play, and no record of the player's is written.
#pragma once

#include "editor/EditorWorld.h"
#include "editor/LiveScene.h"

#include <functional>
#include <memory>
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

 private:
  std::unique_ptr<EditorWorld> world_;
  std::unique_ptr<LiveScene> scene_;
  QueuedInput* input_ = nullptr;
};

}  // namespace vx::editor
