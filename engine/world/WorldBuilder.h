// engine/world — builds a world for what it is for (a headless run, a window,
// the web page, the editor, the calibration) with every subsystem that use
// needs, added in the frame's phase order (docs/frame.md): the one place a
// world's subsystems are chosen. Depends on every engine module; knows nothing
// of the game, which passes its asset loaders in (game/GameWorld.h).
#pragma once

#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/BuildList.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class AssetLibrary;
class GlContext;
class World;

enum class WorldPurpose {
  HeadlessRun,  // `vornex run` and what plays through it: no window, silent, screenshots offscreen
  Window,       // a desktop window: draws into it and plays sound
  Web,          // the browser's canvas: as a window
  Editor,       // the scene editor: draws its views (into its window, when given one), silent
  Calibration,  // the latency calibration: a window and sound, no scene files
};

// What a world is built from. The purpose decides which subsystems it has and
// how (sound or not, a window or not); the rest is what they need.
struct WorldSetup {
  WorldPurpose purpose = WorldPurpose::HeadlessRun;
  // Scenes and assets come from here (an asset library, a scene loader);
  // unused by calibration, which loads no scene.
  std::filesystem::path content;
  BuildList buildList;
  // Teaches the asset library the kinds of asset the scenes name (the game's loaders).
  std::function<void(AssetLibrary&)> assetLoaders;
  std::optional<std::filesystem::path> storeFile;  // the key-value store; none: the world has no store
  std::unique_ptr<InputSource> input;              // where input comes from; none: no input until one is set
  // Subsystems that act on a frame's input after it is read and before the
  // interface takes its clicks (the runner's scripted calls).
  std::vector<std::unique_ptr<Subsystem>> inputReaders;
  std::optional<Vec2> screenSize;  // the interface's screen until a window says otherwise
  GlContext* window = nullptr;     // where the world draws (required for a window, web or calibration world)
  bool screenshots = false;        // a headless run that draws offscreen keeps what drawing needs
  // A renderer with no window of its own, drawn into framebuffers by its
  // owner (the editor's play view); needs a current OpenGL context.
  bool offscreenRenderer = false;
  std::filesystem::path qualityFile;                       // where the quality level is kept; empty: in memory only
  int firstQualityLevel = QualitySettings::kDefaultLevel;  // until the player picks one
  // The language texts are shown in: the player's choice kept in `languageFile`
  // (empty: in memory only), else `locale` (the system's or the page's; empty:
  // the system's), from the tables in `content`/strings.
  std::filesystem::path languageFile;
  std::string locale;
  std::filesystem::path volumeFile;       // where the music and effects volumes are kept; empty: in memory only
  std::filesystem::path audioOffsetFile;  // where the calibrated audio offset is kept; empty: in memory only
};

// Adds every subsystem `setup` calls for to an empty world, in phase order:
//   AssetLibrary, SceneLoader (1), Application, Store, Input (2), the input
//   readers (2), UiSystem (2), Physics (4), Tweens (7), QualitySettings,
//   RenderSettings, Language, Volumes, AudioOffset, RenderIndex, Renderer (9), Audio (9).
// Calibration loads no scene files (no asset library, loader or store). A
// world given a window (or asking for an offscreen renderer) has a Renderer;
// window, web and calibration worlds play sound on the device, the others
// are silent. Worlds that draw, the editor's and headless runs that take
// screenshots keep the render index. Throws std::invalid_argument when
// the world already has subsystems or the purpose needs a window and none is
// given; what a subsystem throws while starting (the renderer without OpenGL,
// a store that cannot be opened) goes through.
void BuildWorld(World& world, WorldSetup setup);

}  // namespace vx
