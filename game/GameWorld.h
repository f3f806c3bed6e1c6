// The game's part of building a world: every component type its scenes may
// name, and the asset loaders its scenes need. The world itself is built by
// the engine (vx::BuildWorld, engine/world/WorldBuilder.h) from a setup that
// PlanGameWorld fills in; the headless runner, the window player, the web
// page and the editor all do so:
//   vx::WorldSetup setup;  setup.purpose = ...; setup.content = ...;
//   VornexTemplate::PlanGameWorld(setup);
//   vx::BuildWorld(world, std::move(setup));
#pragma once

#include "engine/world/WorldBuilder.h"

namespace vx {
class AssetLibrary;
class AudioSource;
class World;
}  // namespace vx

namespace VornexTemplate {

// Registers the engine's component families and the game's four parts
// (Basic, Camera, Animations, UI). Call once at start-up.
void RegisterGameTypes();

// Teaches the asset library every asset kind: materials, meshes (with the
// built-in ones), textures, sprites, fonts, animation clips and audio clips.
void RegisterAssetLoaders(vx::AssetLibrary& assets);

// Fills in the game's part of a world's setup (its asset loaders); the caller
// gives the purpose, the content folder, the store, the input and the window.
void PlanGameWorld(vx::WorldSetup& setup);

// The level's song, which a window steers game time to: the line's own audio
// source. Null in a scene without a line (the menu).
vx::AudioSource* LevelSong(vx::World& world);

}  // namespace VornexTemplate
