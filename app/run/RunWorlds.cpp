#include "app/run/RunWorlds.h"

#include "app/window/Screenshot.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/GameWorld.h"

namespace vx::app {

void PlanHeadlessWorld(WorldSetup& setup) {
  VornexTemplate::PlanGameWorld(setup);
  setup.screenSize = Vec2(kHeadlessWidth, kHeadlessHeight);
}

void PlanWindowWorld(WorldSetup& setup) { VornexTemplate::PlanGameWorld(setup); }

bool TakeHeadlessScreenshot(World& world, const std::filesystem::path& png) {
  const UiSystem* ui = world.Get<UiSystem>();
  const Vec2 screen = ui ? ui->ScreenSize() : Vec2(kHeadlessWidth, kHeadlessHeight);
  return RenderScreenshot(world, static_cast<int>(screen.x), static_cast<int>(screen.y), png);
}

}  // namespace vx::app
