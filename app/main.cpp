// vornex: the game's executable.
//   vornex [play [SCENE]]  plays in a window (the first scene of the build list by default;
//                          SCENE is a build-list name or a scene file); without a display,
//                          plays the demo level headless and prints the report
//   vornex run SCENE ...   plays a scene headless and writes a report (docs/runner.md)
//   vornex capture SCENE CAPTURE...  stores engine state in a scene's components (docs/runner.md)
//   vornex types [TYPE...] prints the component types; vornex schema writes a JSON Schema of scene files
//   vornex sample          runs the code-built sample scene headless and prints its report
#include "app/CaptureCommand.h"
#include "app/ContentLocation.h"
#include "app/GameModules.h"
#include "app/GuideRecording.h"
#include "app/RunSummary.h"
#include "app/Runner.h"
#include "app/Screenshot.h"
#include "app/TypesCommand.h"
#include "app/WindowPlayer.h"
#include "app/sample/SampleScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Application.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace {

#ifndef VX_VERSION
#define VX_VERSION "unknown"
#endif

// The content folder of `vornex play` (--content, else FindContentFolder()).
std::filesystem::path gContent;

// The demo level played when there is no display to open a window on.
constexpr const char* kHeadlessDemoScene = "course";
constexpr const char* kHeadlessDemoScript = "scripts/course-win.json";

// Headless runs lay out and hit-test the interface on a screen of the
// screenshots' size, so a press at a pixel meets what the screenshot shows there.
constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;

void AddHeadlessModules(vx::World& world) {
  if (auto* assets = world.Get<vx::AssetLibrary>()) vx::app::RegisterAssetLoaders(*assets);
  vx::app::AddGameModules(world, {.audioDevice = false});
  vx::UiSystem::Of(world).SetScreenSize({kHeadlessWidth, kHeadlessHeight});
}

bool LoadIntoWindow(vx::World& world, const std::string& scene) {
  try {
    auto& assets = world.AddSubsystem<vx::AssetLibrary>(gContent);
    vx::app::RegisterAssetLoaders(assets);
    auto& loader =
        world.AddSubsystem<vx::SceneLoader>(world, vx::BuildList::Read(gContent, gContent / "build.json"), &assets);
    world.AddSubsystem<vx::Application>();
    world.AddSubsystem<vx::Store>(vx::Store::DefaultPath());
    vx::app::AddGameModules(world, {.audioDevice = true});
    if (scene.empty()) {
      loader.LoadNow(0);
      return true;
    }
    if (const std::optional<int> index = loader.Scenes().IndexOf(scene)) {
      loader.LoadNow(*index);
      return true;
    }
    if (std::filesystem::is_regular_file(scene)) {
      loader.LoadFileNow(scene);
      return true;
    }
    vx::LogError("no scene \"{}\": not in {} and not a file", scene, (gContent / "build.json").string());
    return false;
  } catch (const std::exception& e) {
    vx::LogError("{}", e.what());
    return false;
  }
}

bool TakeScreenshot(vx::World& world, const std::filesystem::path& png) {
  return vx::RenderScreenshot(world, kHeadlessWidth, kHeadlessHeight, png);
}

// The level's song is the line's own audio source.
vx::AudioSource* LevelSong(vx::World& world) {
  auto* line = world.FindFirst<VornexTemplate::Basic::MainLine>();
  return line ? line->start_audio.Get() : nullptr;
}

// A display, or a video driver chosen on purpose (SDL_VIDEODRIVER=offscreen draws without one).
bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Vornex: a one-button music runner"};
  cli.require_subcommand(0, 1);
  cli.set_version_flag("--version", "vornex " VX_VERSION);
  vx::app::RegisterGameTypes();
  vx::app::AddRunCommand(cli, AddHeadlessModules, TakeScreenshot, vx::app::MakeGuideRecorder());
  vx::app::AddCaptureCommand(cli, AddHeadlessModules);
  vx::app::AddTypesCommands(cli);

  vx::PlayerOptions play;
  play.song = LevelSong;
  CLI::App* playCommand = cli.add_subcommand("play", "Play in a window");
  playCommand->add_option("scene", play.scene,
                          "Scene name from the build list, or a scene file (default: the first of the build list)");
  std::filesystem::path playContent;
  playCommand->add_option("--content", playContent,
                          "Content folder (holds build.json; default: found as docs/runner.md says)");
  playCommand->add_option("--frames", play.frameLimit, "Stop after this many frames");
  playCommand->add_option("--width", play.width, "Window width")->check(CLI::PositiveNumber);
  playCommand->add_option("--height", play.height, "Window height")->check(CLI::PositiveNumber);

  uint64_t sampleFrames = 300;
  double sampleFps = 60.0;
  CLI::App* sample = cli.add_subcommand("sample", "Run the code-built sample scene headless and print its report");
  sample->add_option("--frames", sampleFrames, "Frames to run")->check(CLI::PositiveNumber);
  sample->add_option("--fps", sampleFps, "Frames per second")->check(CLI::Range(1.0, 1000.0));

  CLI11_PARSE(cli, argc, argv);

  if (sample->parsed()) {
    fmt::print("{}\n", vx::sample::RunSampleScene(sampleFrames, sampleFps).dump(2));
    return 0;
  }
  if (playCommand->parsed() || cli.get_subcommands().empty()) {
    gContent = playContent.empty() ? vx::app::FindContentFolder() : playContent;
    if (HasDisplay()) return vx::PlayInWindow(play, LoadIntoWindow);
    vx::app::RunOptions demo;
    demo.scene = play.scene.empty() ? kHeadlessDemoScene : play.scene;
    fmt::print(stderr, "no display: playing {} headless\n", play.scene.empty() ? "the demo level" : demo.scene);
    demo.content = gContent;
    if (play.scene.empty()) demo.inputScript = gContent / kHeadlessDemoScript;
    demo.fields = {"Line/MainLine.Win", "Line/MainLine.Over", "Line/MainLine.mainObjects.Percentage",
                   "Line/MainLine.DiamondCount"};
    demo.setup = AddHeadlessModules;
    demo.screenshot = TakeScreenshot;
    std::optional<vx::app::RunSummary> summary;
    demo.finish = [&](vx::World& world) {
      const auto* loader = world.Get<vx::SceneLoader>();
      summary = vx::app::SummariseRun(world, loader ? loader->ActiveSceneName() : demo.scene, world.Time().frameCount);
    };
    const int status = vx::app::RunAndReport(demo);
    if (summary) fmt::print(stderr, "{}\n", summary->Line());
    return status;
  }
  return 0;
}
