#include "app/run/RunWorlds.h"

#include "app/window/Screenshot.h"
#include "game/GameWorld.h"

namespace vx::app {

void PlanHeadlessWorld(WorldSetup& setup) {
  VornexTemplate::PlanGameWorld(setup);
  setup.screenSize = Vec2(kHeadlessWidth, kHeadlessHeight);
}

void PlanWindowWorld(WorldSetup& setup) { VornexTemplate::PlanGameWorld(setup); }

bool TakeHeadlessScreenshot(World& world, const std::filesystem::path& png) {
  return RenderScreenshot(world, kHeadlessWidth, kHeadlessHeight, png);
}

}  // namespace vx::app
