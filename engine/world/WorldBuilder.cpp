/*
 * Fills an empty world with the subsystems its purpose and setup call for. BuildWorld checks its
 * preconditions, derives a few flags, then adds the subsystems in a fixed order; the numbers in
 * the trailing comments are frame phases. Later subsystems build on earlier ones, so moving a line
 * can break both phase order and dependencies. If one throws while starting, nothing here removes
 * those already added.
 */
#include "engine/world/WorldBuilder.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOffset.h"
#include "engine/audio/Volumes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Language.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <stdexcept>

namespace vx {

namespace {

// Also decides the audio output in BuildWorld, so an editor stays silent even when it is given a
// window.
bool NeedsWindow(WorldPurpose purpose) {
  return purpose == WorldPurpose::Window || purpose == WorldPurpose::Web || purpose == WorldPurpose::Calibration;
}

// The renderer compiles its shaders as it starts: a context without the
// OpenGL it needs fails here, and the message says so.
void AddRenderer(World& world, GlContext* window) {
  try {
    world.AddSubsystem<Renderer>(window);
  } catch (const std::exception& e) {
    throw std::runtime_error(fmt::format("cannot start the renderer: {}", e.what()));
  }
}

}  // namespace

void BuildWorld(World& world, WorldSetup setup) {
  // Both checks come before the first AddSubsystem, so a refused world is left unchanged.
  if (world.SubsystemCount() != 0)
    throw std::invalid_argument("BuildWorld needs an empty world: its subsystems would run out of phase order");
  const WorldPurpose purpose = setup.purpose;
  if (NeedsWindow(purpose) && !setup.window)
    throw std::invalid_argument("a window, web or calibration world needs the window it draws into");
  const bool loadsScenes = purpose != WorldPurpose::Calibration;
  const bool rendered = setup.window || setup.offscreenRenderer;
  // Wider than `rendered`: a headless run with screenshots, or an editor without a window, gets
  // the render index but no Renderer of its own.
  const bool draws = rendered || purpose == WorldPurpose::Editor || setup.screenshots;

  if (loadsScenes) {
    auto& assets = world.AddSubsystem<AssetLibrary>(setup.content);
    // Calling an empty std::function would throw, hence the test. The loaders are registered
    // before the scene loader is given the library.
    if (setup.assetLoaders) setup.assetLoaders(assets);
    world.AddSubsystem<SceneLoader>(world, std::move(setup.buildList), &assets);  // 1
  }
  world.AddSubsystem<Application>();
  // Calibration gets no store even if a store file is named.
  if (loadsScenes && setup.storeFile) world.AddSubsystem<Store>(*setup.storeFile);
  world.AddSubsystem<Input>().SetSource(std::move(setup.input));                  // 2
  for (auto& reader : setup.inputReaders) world.AddSubsystem(std::move(reader));  // 2
  auto& ui = world.AddSubsystem<UiSystem>();                                      // 2
  if (setup.screenSize) ui.SetScreenSize(*setup.screenSize);
  world.AddSubsystem<Physics>();  // 4
  world.AddSubsystem<Tweens>();   // 7
  world.AddSubsystem<QualitySettings>(setup.qualityFile, setup.firstQualityLevel);
  world.AddSubsystem<RenderSettings>();
  // Empty content must stay an empty path: appending "strings" to it would name a folder relative
  // to the working directory.
  world.AddSubsystem<Language>(setup.content.empty() ? std::filesystem::path() : setup.content / "strings",
                               std::move(setup.languageFile),
                               setup.locale.empty() ? Language::SystemLocale() : setup.locale);
  world.AddSubsystem<Volumes>(std::move(setup.volumeFile));
  world.AddSubsystem<AudioOffset>(std::move(setup.audioOffsetFile));
  if (draws) world.AddSubsystem<RenderIndex>(world);
  // `rendered` implies `draws`, so a Renderer is always preceded by its RenderIndex. The window is
  // null for an offscreen renderer without one.
  if (rendered) AddRenderer(world, setup.window);                                             // 9
  // Each world gets an Audio subsystem, the silent ones with the Null output.
  world.AddSubsystem<Audio>(NeedsWindow(purpose) ? AudioOutput::Device : AudioOutput::Null);  // 9
}

}  // namespace vx
