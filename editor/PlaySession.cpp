#include "editor/PlaySession.h"

#include "editor/SceneDocument.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/world/WorldBuilder.h"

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

std::optional<std::vector<std::string>> PlaySession::Advance(float seconds) {
  if (!paused_) return Step(seconds);
  if (!stepAsked_) return std::nullopt;
  stepAsked_ = false;
  return Step(kStepSeconds);
}

}  // namespace vx::editor
