// vornex: the game's executable.
//   vornex [play [SCENE]]  plays in a window (the first scene of the build list by default;
//                          SCENE is a build-list name or a scene file), keeping the run as a
//                          replay; --watch reloads the scene as it is edited; without a
//                          display, plays the first level headless in autoplay and prints the report
//   vornex calibrate       measures the audio offset: tap along with a click track
//   vornex run SCENE ...   plays a scene headless and writes a report (docs/runner.md)
//   vornex capture SCENE CAPTURE...  stores engine state in a scene's components (docs/runner.md)
//   vornex check LEVEL...  lints levels and plays them by their guide markers (docs/first-level.md)
//   vornex edit [SCENE]    the scene editor (docs/editor.md)
//   vornex types [TYPE...] prints the component types; vornex schema writes a JSON Schema of scene files
//   vornex sample          runs the code-built sample scene headless and prints its report
#include "app/commands/ArgumentChecks.h"
#include "app/commands/CaptureCommand.h"
#include "app/commands/CheckCommand.h"
#include "app/commands/CommandLine.h"
#include "app/commands/EditCommand.h"
#include "app/commands/RunSummary.h"
#include "app/commands/TypesCommand.h"
#include "app/run/ContentLocation.h"
#include "app/run/GameModules.h"
#include "app/run/GuideRecording.h"
#include "app/run/InputScript.h"
#include "app/run/Runner.h"
#include "app/sample/SampleScene.h"
#include "app/window/Calibration.h"
#include "app/window/Replay.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowPlayer.h"
#include "app/window/WindowRun.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Application.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

#ifndef VX_VERSION
#define VX_VERSION "unknown"
#endif

// The content folder of `vornex play` (--content, else FindContentFolder()).
std::filesystem::path gContent;

// Without a display, the first level of the build list plays itself: the
// script's two taps launch the platform and start the run, the guide markers
// turn (autoplay). The demo levels are under two minutes.
constexpr const char* kHeadlessDemoScript = "scripts/level-autoplay.json";
constexpr double kHeadlessDemoSeconds = 150;

// The first scene of the build list with a line in it (the menu comes first),
// or the build list's first scene when none has one.
std::string FirstLevel(const std::filesystem::path& content) {
  const vx::BuildList list = vx::BuildList::Read(content, content / "build.json");
  for (size_t i = 0; i < list.Count(); ++i) {
    std::string unreadable;  // such a scene is not a level to play
    const nlohmann::json scene =
        vx::ReadJsonFile(list.At(i).path, vx::kMaxSceneFileBytes, "scene", &unreadable).value_or(nlohmann::json());
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) continue;
    for (const auto& object : scene["objects"])
      if (object.is_object() && object.contains("components") && object["components"].is_array())
        for (const auto& c : object["components"])
          if (c.is_object() && c.value("type", "") == "MainLine") return list.At(i).name;
  }
  return list.Count() > 0 ? list.At(0).name : std::string();
}

// Headless runs lay out and hit-test the interface on a screen of the
// screenshots' size, so a press at a pixel meets what the screenshot shows there.
constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;

void AddHeadlessModules(vx::World& world) {
  if (auto* assets = world.Get<vx::AssetLibrary>()) vx::app::RegisterAssetLoaders(*assets);
  vx::app::AddGameModules(world, {.audioDevice = false});
  vx::UiSystem::Of(world).SetScreenSize({kHeadlessWidth, kHeadlessHeight});
}

// The window's modules, after the renderer the player adds: real sound.
void AddWindowModules(vx::World& world) {
  if (auto* assets = world.Get<vx::AssetLibrary>()) vx::app::RegisterAssetLoaders(*assets);
  vx::app::AddGameModules(world, {.audioDevice = true});
}

// The scene file a run names: a build-list scene's, or the file itself.
std::filesystem::path SceneFileOf(const vx::app::RunOptions& run) {
  const vx::BuildList list = vx::BuildList::Read(run.content, run.content / "build.json");
  if (const auto index = list.IndexOf(run.scene)) return list.At(static_cast<size_t>(*index)).path;
  return run.scene;
}

// What a live reload watches: the scene file and every asset file it declares.
std::vector<std::filesystem::path> SceneFiles(const vx::app::RunOptions& run) {
  std::vector<std::filesystem::path> files;
  try {
    const std::filesystem::path scene = SceneFileOf(run);
    files.push_back(scene);
    const vx::ParsedScene parsed = vx::ParseSceneFile(scene, scene.string());
    if (parsed.json->is_object() && parsed.json->contains("assets") && (*parsed.json)["assets"].is_array())
      for (const auto& asset : (*parsed.json)["assets"])
        if (asset.is_object() && asset.contains("file") && asset["file"].is_string())
          files.push_back(vx::ResolveContentPath(run.content, asset["file"].get<std::string>()));
  } catch (const std::exception&) {
    // A file that does not read now is watched as far as it is known; its fix is a change too.
  }
  return files;
}

// Loads the run's scene into a world of its own, builds it and throws it away
// unstarted (no creation hooks run): "" when it would load, else why not, on one line.
std::string TryScene(const vx::app::RunOptions& run) {
  try {
    vx::World world;
    auto& assets = world.AddSubsystem<vx::AssetLibrary>(run.content);
    vx::app::RegisterAssetLoaders(assets);
    const std::filesystem::path file = SceneFileOf(run);
    vx::World::BuildScope scope(world);
    vx::LoadSceneFile(world, file, {.assets = &assets});
    scope.Abandon();
    return {};
  } catch (const std::exception& e) {
    std::string why = e.what();
    std::replace(why.begin(), why.end(), '\n', ' ');
    return why.empty() ? "the scene does not load" : why;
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

// The program but for its last words: standard output's end is checked in main.
static int RunProgram(int argc, char** argv) {
  CLI::App cli{"Vornex: a one-button music runner"};
  cli.require_subcommand(0, 1);
  cli.set_version_flag("--version", "vornex " VX_VERSION);
  vx::app::RegisterGameTypes();
  vx::app::AddRunCommand(cli, AddHeadlessModules, TakeScreenshot, vx::app::MakeGuideRecorder(), vx::app::UseReplay);
  vx::app::AddCaptureCommand(cli, AddHeadlessModules);
  vx::app::AddTypesCommands(cli);
  vx::app::AddCheckCommand(cli, AddHeadlessModules);
  vx::app::AddEditCommand(cli, AddHeadlessModules);

  vx::WindowRunOptions play;
  play.player.song = LevelSong;
  vx::app::RunOptions playRun;
  CLI::App* playCommand = cli.add_subcommand("play", "Play in a window");
  playCommand->add_option("scene", playRun.scene,
                          "Scene name from the build list, or a scene file (default: the first of the build list)");
  std::filesystem::path playContent;
  playCommand->add_option("--content", playContent,
                          "Content folder (holds build.json; default: found as docs/runner.md says)");
  auto* playFrames = playCommand->add_option("--frames", playRun.frames, "Stop after this many frames")
                         ->check(vx::app::WholeNumber(0, vx::app::kMaxFrames));
  playCommand->add_option("--seconds", playRun.seconds, "Stop after this many seconds of game time")
      ->excludes(playFrames)
      ->check(vx::app::Number(0, vx::app::kMaxSeconds));
  playCommand->add_option("--width", play.player.width, "Window width")
      ->check(vx::app::WholeNumber(1, vx::app::kMaxWindowSide));
  playCommand->add_option("--height", play.player.height, "Window height")
      ->check(vx::app::WholeNumber(1, vx::app::kMaxWindowSide));
  playCommand->add_flag("--drift", play.measureDrift,
                        "On exit, print how far the song and game time walked apart while the song played");
  playCommand->add_flag("--watch", play.watch, "Reload the scene when its file or an asset it uses changes");
  playCommand->add_option("--input", playRun.inputScript, "Play with this input script instead of the player's hands")
      ->check(CLI::ExistingFile);
  playCommand->add_option("--report", playRun.report, "On exit, write the run's report here (as vornex run does)")
      ->check(vx::app::OutputFile());
  playCommand->add_option("--field", playRun.fields, "Report Object/Type.Field");
  playCommand->add_option("--object", playRun.objects, "Report this object in full");
  playCommand->add_option("--screenshot", playRun.screenshots,
                          "Write the window's frame at WHEN to FILE.png (WHEN:FILE.png)");
  playCommand->add_option("--replays", play.replayFolder,
                          "Keep replays in this folder (default: the user's data folder)");
  playCommand->footer(
      "Without a display, plays headless: the report on standard output, a summary line on standard error. Exit "
      "status: 0 played; 1 the window, the renderer or the scene could not be opened, or an output could not be "
      "written; 2 bad arguments.");

  vx::app::CalibrateOptions calibrate;
  CLI::App* calibrateCommand =
      cli.add_subcommand("calibrate", "Measure how late the song is heard: tap along with a click track in a window");
  calibrateCommand->add_option("--taps", calibrate.taps, "Beats to tap along to")->check(vx::app::WholeNumber(4, 64));
  calibrateCommand->add_option("--frames", calibrate.frameLimit, "Stop after this many frames")
      ->check(vx::app::WholeNumber());
  calibrateCommand->add_option("--file", calibrate.file, "Keep the offset here (default: the user's data folder)")
      ->check(vx::app::OutputFile());

  uint64_t sampleFrames = 300;
  double sampleFps = 60.0;
  CLI::App* sample = cli.add_subcommand("sample", "Run the code-built sample scene headless and print its report");
  sample->add_option("--frames", sampleFrames, "Frames to run")->check(vx::app::WholeNumber(1));
  sample->add_option("--fps", sampleFps, "Frames per second")->check(vx::app::Number(1, 1000));
  sample->footer("Exit status: 0 ran; 1 the report could not be written; 2 bad arguments.");

  if (const std::optional<int> status = vx::app::ParseCommandLine(cli, argc, argv)) return *status;

  if (sample->parsed()) {
    fmt::print("{}\n", vx::sample::RunSampleScene(sampleFrames, sampleFps).dump(2));
    return 0;
  }
  if (calibrateCommand->parsed()) return vx::app::Calibrate(calibrate);
  if (playCommand->parsed() || cli.get_subcommands().empty()) {
    gContent = playContent.empty() ? vx::app::FindContentFolder() : playContent;
    if (HasDisplay()) {
      playRun.content = gContent;
      playRun.store = vx::Store::DefaultPath();  // the player's own records, unlike `vornex run`
      playRun.setup = AddWindowModules;
      if (playRun.scene.empty()) {
        try {
          playRun.scene = vx::BuildList::Read(gContent, gContent / "build.json").At(0).name;
        } catch (const std::exception& e) {
          fmt::print(stderr, "vornex play: {}\n", e.what());
          return 1;
        }
      }
      play.audioOffset = vx::app::ReadAudioOffset(vx::Store::DataFolder() / vx::app::kAudioOffsetFile).value_or(0.0);
      play.watchedFiles = SceneFiles;
      play.tryScene = TryScene;
      return vx::PlayRunInWindow(play, playRun);
    }
    vx::app::RunOptions demo;
    try {
      demo.scene = playRun.scene.empty() ? FirstLevel(gContent) : playRun.scene;
    } catch (const std::exception& e) {
      fmt::print(stderr, "vornex: {}\n", e.what());
      return 1;
    }
    fmt::print(stderr, "no display: playing {} headless{}\n", demo.scene, playRun.scene.empty() ? " in autoplay" : "");
    demo.content = gContent;
    if (playRun.scene.empty()) {
      demo.inputScript = gContent / kHeadlessDemoScript;
      demo.overrides = {"GuideTap.AutoPlay=true"};
      demo.seconds = kHeadlessDemoSeconds;
    }
    if (playRun.inputScript) demo.inputScript = playRun.inputScript;
    if (playRun.frames || playRun.seconds) {
      demo.frames = playRun.frames;
      demo.seconds = playRun.seconds;
    }
    demo.report = playRun.report;
    demo.objects = playRun.objects;
    demo.screenshots = playRun.screenshots;
    demo.fields = {"Line/MainLine.Win", "Line/MainLine.Over", "Line/MainLine.mainObjects.Percentage",
                   "Line/MainLine.DiamondCount"};
    demo.fields.insert(demo.fields.end(), playRun.fields.begin(), playRun.fields.end());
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

int main(int argc, char** argv) { return vx::app::ExitStatusAfterOutput(RunProgram(argc, argv)); }
