// The composition root: which engine modules and component types a game
// world has, shared by the window player and the headless runner.
#pragma once

namespace vx {
class AssetLibrary;
class World;
}  // namespace vx

namespace vx::app {

// Registers every component type scenes may name. Call once at start-up.
void RegisterGameTypes();

struct ModuleOptions {
  bool audioDevice = false;  // OpenAL output; otherwise the null backend on game time
};

// Adds physics, tweens, audio, render settings, UI input handling and the
// language texts show in (the system's, unless the world has one already), in
// frame order, to a world that already has its Input (the UI reads input after it).
void AddGameModules(World& world, const ModuleOptions& options);

// Teaches the asset library every asset kind: materials, meshes (with the
// built-in ones), textures, sprites, fonts, animation clips and audio clips.
void RegisterAssetLoaders(AssetLibrary& assets);

}  // namespace vx::app
