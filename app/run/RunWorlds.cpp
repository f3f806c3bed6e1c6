/*
 * Adds to the game's world setup what the program's runs need: a folder mapping for kept songs
 * and, for headless runs, a default screen size. Headless screenshots read the size back from the
 * interface, so the two agree.
 */
#include "app/run/RunWorlds.h"

#include "KeptLevels.h"
#include "app/run/SongRun.h"
#include "app/window/Screenshot.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldBuilder.h"
#include "game/GameWorld.h"

namespace vx::app {

namespace {

// The game's part, and the folder the levels built from the player's songs name their songs in.
void PlanDesktopGameWorld(WorldSetup& setup) {
  VornexTemplate::PlanGameWorld(setup);
  // The existing loaders are moved into the new function before it replaces them, so they still
  // run, ahead of the folder mapping.
  setup.assetLoaders = [game = std::move(setup.assetLoaders)](AssetLibrary& assets) {
    if (game) game(assets);
    assets.MapFolder(course::KeptLevels::kSceneFolder, KeptSongsFolder());
  };
}

}  // namespace

void PlanHeadlessWorld(WorldSetup& setup) {
  PlanDesktopGameWorld(setup);
  setup.screenSize = Vec2(kHeadlessWidth, kHeadlessHeight);
}

void PlanWindowWorld(WorldSetup& setup) { PlanDesktopGameWorld(setup); }

bool TakeHeadlessScreenshot(World& world, const std::filesystem::path& png) {
  const UiSystem* ui = world.Get<UiSystem>();
  const Vec2 screen = ui ? ui->ScreenSize() : Vec2(kHeadlessWidth, kHeadlessHeight);
  return RenderScreenshot(world, static_cast<int>(screen.x), static_cast<int>(screen.y), png);
}

}  // namespace vx::app
