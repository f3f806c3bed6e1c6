#include "editor/PlaySession.h"

#include "editor/SceneDocument.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace vx::editor {

PlaySession::PlaySession(const SceneDocument& document, const std::filesystem::path& content,
                         const std::function<void(World&)>& setup)
    : world_(MakeEditorWorld(content, setup)) {
  auto queued = std::make_unique<QueuedInput>();
  input_ = queued.get();
  world_->world->Get<vx::Input>()->SetSource(std::move(queued));
  scene_ = std::make_unique<LiveScene>(*world_->world, world_->assets);
  scene_->Rebuild(document);
}

std::vector<std::string> PlaySession::Step(float seconds) {
  ErrorCapture errors;
  world_->world->Frame(seconds);
  return errors.Lines();
}

}  // namespace vx::editor
