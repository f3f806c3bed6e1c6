#include "app/commands/PlayCommand.h"

#include "app/commands/ArgumentChecks.h"

#include "app/commands/RunSummary.h"
#include "app/run/ContentLocation.h"
#include "app/run/InputScript.h"
#include "app/run/RunWorlds.h"
#include "app/run/Runner.h"
#include "app/run/SongRun.h"
#include "app/window/WindowRun.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/world/WorldBuilder.h"
#include "game/GameWorld.h"
#include "game/UI/KeptSongLevels.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace vx::app {

namespace {

// Without a display, the first level of the build list plays itself: the
// script's two taps launch the platform and start the run, the guide markers
// turn (autoplay). The demo levels are under two minutes.
constexpr const char* kHeadlessDemoScript = "scripts/level-autoplay.json";
constexpr double kHeadlessDemoSeconds = 150;

struct PlayOptions {
  WindowRunOptions window;
  RunOptions run;
  std::filesystem::path content;  // empty: found as docs/runner.md says
  SongChoice song;                // --song: the level of this song, kept, is the scene
};

// The first scene of the build list with a line in it (the menu comes first),
// or the build list's first scene when none has one.
std::string FirstLevel(const std::filesystem::path& content) {
  const BuildList list = BuildList::Read(content, content / "build.json");
  for (size_t i = 0; i < list.Count(); ++i) {
    std::string unreadable;  // such a scene is not a level to play
    const nlohmann::json scene =
        ReadJsonFile(list.At(i).path, kMaxSceneFileBytes, "scene", &unreadable).value_or(nlohmann::json());
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) continue;
    for (const auto& object : scene["objects"])
      if (object.is_object() && object.contains("components") && object["components"].is_array())
        for (const auto& c : object["components"])
          if (c.is_object() && c.value("type", "") == "MainLine") return list.At(i).name;
  }
  return list.Count() > 0 ? list.At(0).name : std::string();
}

// The scene file a run names: a build-list scene's, or the file itself.
std::filesystem::path SceneFileOf(const RunOptions& run) {
  const BuildList list = BuildList::Read(run.content, run.content / "build.json");
  if (const auto index = list.IndexOf(run.scene)) return list.At(static_cast<size_t>(*index)).path;
  return run.scene;
}

// What a live reload watches: the scene file and every asset file it declares.
std::vector<std::filesystem::path> SceneFiles(const RunOptions& run) {
  std::vector<std::filesystem::path> files;
  try {
    const std::filesystem::path scene = SceneFileOf(run);
    files.push_back(scene);
    const ParsedScene parsed = ParseSceneFile(scene, scene.string());
    if (parsed.json->is_object() && parsed.json->contains("assets") && (*parsed.json)["assets"].is_array())
      for (const auto& asset : (*parsed.json)["assets"])
        if (asset.is_object() && asset.contains("file") && asset["file"].is_string())
          files.push_back(ResolveContentPath(run.content, asset["file"].get<std::string>()));
  } catch (const std::exception&) {
    // A file that does not read now is watched as far as it is known; its fix is a change too.
  }
  return files;
}

// Loads the run's scene into a world of its own, builds it and throws it away
// unstarted (no creation hooks run): "" when it would load, else why not, on one line.
std::string TryScene(const RunOptions& run) {
  try {
    World world;
    WorldSetup setup;
    setup.content = run.content;
    PlanWindowWorld(setup);
    BuildWorld(world, std::move(setup));
    const std::filesystem::path file = SceneFileOf(run);
    World::BuildScope scope(world);
    LoadSceneFile(world, file, {.assets = world.Get<AssetLibrary>()});
    scope.Abandon();
    return {};
  } catch (const std::exception& e) {
    std::string why = e.what();
    std::replace(why.begin(), why.end(), '\n', ' ');
    return why.empty() ? "the scene does not load" : why;
  }
}

// A display, or a video driver chosen on purpose (SDL_VIDEODRIVER=offscreen draws without one).
bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

int PlayInWindow(PlayOptions& o, const std::filesystem::path& content) {
  RunOptions& run = o.run;
  run.content = content;
  run.store = Store::DefaultPath();  // the player's own records, unlike `vornex run`
  run.plan = PlanWindowWorld;
  if (run.scene.empty()) {
    try {
      run.scene = BuildList::Read(content, content / "build.json").At(0).name;
    } catch (const std::exception& e) {
      fmt::print(stderr, "vornex play: {}\n", e.what());
      return 1;
    }
  }
  o.window.watchedFiles = SceneFiles;
  o.window.tryScene = TryScene;
  o.window.dropped = [](World& world, const std::string& file) {
    if (auto* kept = world.FindFirst<VornexTemplate::UI::KeptSongLevels>()) kept->BuildSong(file);
  };
  return PlayRunInWindow(o.window, run);
}

// No display: the scene named (or the first level, in autoplay) plays headless;
// the report goes to standard output and a summary line to standard error.
int PlayHeadless(const PlayOptions& o, const std::filesystem::path& content) {
  RunOptions demo;
  try {
    demo.scene = o.run.scene.empty() ? FirstLevel(content) : o.run.scene;
  } catch (const std::exception& e) {
    fmt::print(stderr, "vornex: {}\n", e.what());
    return 1;
  }
  fmt::print(stderr, "no display: playing {} headless{}\n", demo.scene, o.run.scene.empty() ? " in autoplay" : "");
  demo.content = content;
  demo.command = "play";
  if (o.run.scene.empty()) {
    demo.inputScript = content / kHeadlessDemoScript;
    demo.overrides = {"GuideTap.AutoPlay=true"};
    demo.seconds = kHeadlessDemoSeconds;
  }
  demo.overrides.insert(demo.overrides.end(), o.run.overrides.begin(), o.run.overrides.end());
  if (o.run.inputScript) demo.inputScript = o.run.inputScript;
  if (o.run.frames || o.run.seconds) {
    demo.frames = o.run.frames;
    demo.seconds = o.run.seconds;
  }
  demo.report = o.run.report;
  demo.objects = o.run.objects;
  demo.screenshots = o.run.screenshots;
  demo.fields = {"Line/MainLine.Win", "Line/MainLine.Over", "Line/MainLine.mainObjects.Percentage",
                 "Line/MainLine.DiamondCount"};
  demo.fields.insert(demo.fields.end(), o.run.fields.begin(), o.run.fields.end());
  demo.plan = PlanHeadlessWorld;
  demo.screenshot = TakeHeadlessScreenshot;
  std::optional<RunSummary> summary;
  demo.finish = [&](World& world) {
    const auto* loader = world.Get<SceneLoader>();
    summary = SummariseRun(world, loader ? loader->ActiveSceneName() : demo.scene, world.Time().frameCount);
  };
  const int status = RunAndReport(demo);
  if (summary) fmt::print(stderr, "{}\n", summary->Line());
  return status;
}

int Play(PlayOptions& o) {
  const std::filesystem::path content = o.content.empty() ? FindContentFolder() : o.content;
  if (!o.song.song.empty()) {
    try {
      o.run.scene = KeepSongLevel(o.song, content).string();
    } catch (const RunError& e) {
      fmt::print(stderr, "vornex play: {}\n", e.what());
      return e.status;
    }
  }
  return HasDisplay() ? PlayInWindow(o, content) : PlayHeadless(o, content);
}

}  // namespace

void AddPlayCommand(CLI::App& cli) {
  auto options = std::make_shared<PlayOptions>();
  options->window.player.song = VornexTemplate::LevelSong;
  RunOptions& run = options->run;
  PlayerOptions& player = options->window.player;
  CLI::App* cmd = cli.add_subcommand("play", "Play in a window");
  cmd->add_option("scene", run.scene,
                  "Scene name from the build list, or a scene file (default: the first of the build list)");
  cmd->add_option("--content", options->content,
                  "Content folder (holds build.json; default: found as docs/runner.md says)");
  auto* frames = cmd->add_option("--frames", run.frames, "Stop after this many steps of game time (60 a second)")
                     ->check(WholeNumber(0, kMaxFrames));
  cmd->add_option("--seconds", run.seconds, "Stop after this many seconds of game time")
      ->excludes(frames)
      ->check(Number(0, kMaxSeconds));
  cmd->add_option("--width", player.width, "Window width")->check(WholeNumber(1, kMaxWindowSide));
  cmd->add_option("--height", player.height, "Window height")->check(WholeNumber(1, kMaxWindowSide));
  cmd->add_option("--display-fps", options->window.displayFps,
                  "Draw at most this many frames a second, as a slow display would (the game's steps are unchanged)")
      ->check(WholeNumber(1, 1000));
  cmd->add_flag("--drift", options->window.measureDrift,
                "On exit, print how far the song and game time walked apart while the song played");
  cmd->add_flag("--watch", options->window.watch, "Reload the scene when its file or an asset it uses changes");
  cmd->add_option("--input", run.inputScript, "Play with this input script instead of the player's hands")
      ->check(CLI::ExistingFile);
  cmd->add_option("--report", run.report, "On exit, write the run's report here (as vornex run does)")
      ->check(OutputFile());
  cmd->add_option("--set", run.overrides,
                  "Set Type.Field=value on every component of the type as scenes load (as vornex run does)");
  cmd->add_option("--field", run.fields, "Report Object/Type.Field");
  cmd->add_option("--object", run.objects, "Report this object in full");
  cmd->add_option("--screenshot", run.screenshots, "Write the window's frame at WHEN to FILE.png (WHEN:FILE.png)");
  cmd->add_option("--replays", options->window.replayFolder,
                  "Keep replays in this folder (default: the user's data folder)");
  CLI::Option* song = AddSongChoice(
      *cmd, options->song, "Build the level of this song, keep it in the data folder and play it (docs/your-song.md)");
  cmd->add_option("--seed", options->song.course.seed, "The song's level: which beats turn, and the colours")
      ->capture_default_str()
      ->check(WholeNumber())
      ->needs(song);
  cmd->footer(
      "Without a display, plays headless: the report on standard output, a summary line on standard error. Exit "
      "status: 0 played; 1 the window, the renderer or the scene could not be opened, or an output could not be "
      "written; 2 bad arguments.");
  const auto play = [options] {
    const int status = Play(*options);
    if (status != 0) throw CLI::RuntimeError(status);
  };
  cmd->callback(play);
  // `vornex` alone plays too.
  cli.callback([&cli, play] {
    if (cli.get_subcommands().empty()) play();
  });
}

}  // namespace vx::app
