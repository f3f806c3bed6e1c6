#include "editor/PlaySession.h"

#include "editor/SceneDocument.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/world/WorldBuilder.h"
#include "game/GameWorld.h"

#include <iterator>

namespace vx::editor {

PlaySession::PlaySession(const SceneDocument& document, const std::filesystem::path& content,
                         const std::function<void(WorldSetup&)>& plan)
    : world_(MakeEditorWorld(content, [&](WorldSetup& setup) {
        setup.input = std::make_unique<QueuedInput>();
        if (plan) plan(setup);
      })) {
  input_ = static_cast<QueuedInput*>(world_->world->Require<vx::Input>().Source());
  scene_ = std::make_unique<LiveScene>(*world_->world, world_->assets);
  scene_->Rebuild(document);
}

std::vector<std::string> PlaySession::Step(float seconds) {
  ErrorCapture errors;
  world_->world->Frame(seconds);
  return errors.Lines();
}

void PlaySession::StepOnce() {
  paused_ = true;
  stepAsked_ = true;
}

void PlaySession::BeginFrame(double now) {
  const double since = lastNow_ ? now - *lastNow_ : 0.0;
  lastNow_ = now;
  due_.steps = 0;
  if (paused_) {
    if (!stepAsked_) {
      held_ += since;
      return;
    }
    // The clock sees one step's time pass, and so runs exactly that step.
    stepAsked_ = false;
    held_ += since - kStepSeconds;
  }
  AudioSource* song = VornexTemplate::LevelSong(GetWorld());
  const bool playing = song && song->IsPlaying();
  due_ = clock_.BeginFrame(now - held_, playing, playing ? song->Time() : 0.0);
}

std::optional<std::vector<std::string>> PlaySession::Advance() {
  if (due_.steps == 0) return std::nullopt;
  std::vector<std::string> lines;
  for (; due_.steps != 0; --due_.steps) {
    std::vector<std::string> more = Step(due_.delta);
    lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return lines;
}

}  // namespace vx::editor
