#pragma once

#include "engine/render/QualitySettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vx {

class AudioSource;
class World;
struct WorldSetup;

// Loads a scene into the world: the named one, or the first scene of the build
// list when the name is empty. Returns false, having logged why, when it cannot.
// The scene module provides it; the player knows nothing of scene files.
using LoadSceneFn = std::function<bool(World& world, const std::string& scene)>;

struct PlayerOptions {
  std::string scene;  // empty: the first scene of the build list
  int width = 1280;   // initial window size; the window is resizable
  int height = 720;
  std::string title = "Vornex";
  std::filesystem::path qualityFile;  // where the quality level is kept; empty: the user's data folder
  int firstQualityLevel = QualitySettings::kDefaultLevel;  // until the player picks one
  uint64_t frameLimit = 0;  // stop after this many steps; 0 plays until the window closes
  // The level's song, if any: game time is steered to follow it (SongClock).
  std::function<AudioSource*(World&)> song;
  // The rest of the world's setup (vx::BuildWorld): its purpose when not a
  // desktop window, the content, the store and the game's part. The player has
  // set the input, the window and the quality file.
  std::function<void(WorldSetup&)> plan;
};

// Opens a window, builds the world, loads the scene and runs the frame loop at the display's
// rate, feeding mouse, touch and keys into the world's Input. Returns the
// process exit code: 0 when the window was closed, 1 when the window or the
// scene could not be opened. In the web build the browser runs the frame loop
// and this does not return once the game has started.
int PlayInWindow(const PlayerOptions& options, const LoadSceneFn& loadScene);

// Where the quality level is kept: in the user's data folder, beside the store.
std::filesystem::path DefaultQualityFile();

}  // namespace vx
