/*
 * Checks levels in up to two headless runs each. The first loads the scene without playing it and
 * lints the world in its finish hook. If that finds a level with guide markers, and playing is not
 * switched off, a second run plays it with an input source that just taps to start, and its finish
 * hook records whether the run was won. Faults are counted per scene, and the exit status is the
 * worst that any scene gave.
 */
#include "app/commands/CheckCommand.h"

#include "app/commands/ArgumentChecks.h"
#include "app/commands/LevelCheck.h"
#include "app/commands/RunSummary.h"
#include "app/run/ContentLocation.h"
#include "app/run/InputScript.h"
#include "app/run/Runner.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoader.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx::app {

namespace {

using VornexTemplate::Basic::MainLine;

// Filled in by the command line. `scenes` and `all` add up: with both, the named scenes are
// checked first and then the whole build list.
struct CheckOptions {
  std::vector<std::string> scenes;
  bool all = false;  // every scene of the build list
  std::filesystem::path content;
  bool play = true;
  std::optional<double> seconds;  // autoplay limit
  std::function<void(WorldSetup&)> plan;
};

// Autoplay's only input: taps until the run has started (the platform's launch,
// then the start), none after; the guide markers do the turning. Ends the run
// once it is won or lost.
class AutoplayInput final : public InputSource {
 public:
  explicit AutoplayInput(World& world) : world_(world) {}
  // Called for the frame's input. Until a MainLine exists it does nothing, so a scene still
  // without one gets no taps.
  void Poll(const FrameTime& time, InputFrame& out) override {
    const MainLine* line = world_.FindFirst<MainLine>();
    if (!line) return;
    // A win ends the run by itself, but Over counts only once the line has started, so that Over
    // set beforehand does not end the run.
    if (line->Win || (line->start && line->Over)) {
      if (auto* application = world_.Get<Application>()) application->Quit();
      return;
    }
    // One tap every kTapEvery frames, from frame 10 on (the scene's first frames settle it).
    constexpr uint64_t kTapEvery = 20;
    // Presses at frames 10, 30, 50 and so on, and releases one frame later at 11, 31, 51, until
    // the line has started. Repeating the tap covers a level that needs one tap to launch the
    // platform and another to start.
    if (!line->start && time.frameCount >= 10 && time.frameCount % kTapEvery == 10) {
      out.pointerPressed = out.pointerHeld = true;
    } else if (!line->start && time.frameCount >= 11 && time.frameCount % kTapEvery == 11) {
      out.pointerReleased = true;
    }
  }

 private:
  World& world_;
};

// Keeps duplicates, so a scene both named and in the list is checked twice. A failure to read the
// build list passes to Check, which reports it.
std::vector<std::string> ScenesToCheck(const CheckOptions& o) {
  std::vector<std::string> out = o.scenes;
  if (o.all) {
    const BuildList list = BuildList::Read(o.content, o.content / "build.json");
    for (size_t i = 0; i < list.Count(); ++i) out.push_back(list.At(i).name);
  }
  return out;
}

// Returns the number of faults of the scene; throws RunError when it cannot be loaded or the arguments are bad.
int CheckScene(const CheckOptions& o, const std::string& scene) {
  RunOptions load;
  load.scene = scene;
  load.content = o.content;
  // Zero frames: the scene is loaded and linted in its starting state.
  load.frames = 0;
  load.plan = o.plan;
  LevelLint lint;
  // The world is reachable here, inside the run; the findings are copied out to `lint` for use
  // after it.
  load.finish = [&](World& world) { lint = LintLevel(world); };
  const nlohmann::json loaded = RunHeadless(load);
  for (const auto& line : loaded["errors"])
    fmt::print("{}: error line while loading: {}\n", scene, line.get<std::string>());
  // A scene without a MainLine, such as a menu, passes once it has loaded.
  if (!lint.isLevel) {
    fmt::print("{}: not a level (no MainLine): loads, nothing more to check\n", scene);
    return 0;
  }
  int faults = 0;
  for (const LevelFinding& f : lint.findings) {
    fmt::print("{}: {}: {}\n", scene, f.fault ? "fault" : "note", f.text);
    faults += f.fault ? 1 : 0;
  }
  if (o.play && lint.guideMarkers > 0) {
    RunOptions play;
    play.scene = scene;
    play.content = o.content;
    // The time limit: --seconds if given, else the song plus 10 seconds, else 60. A song of 92.5
    // seconds allows 102.5.
    play.seconds = o.seconds.value_or(lint.songSeconds > 0.0 ? lint.songSeconds + 10.0 : 60.0);
    play.overrides = {"GuideTap.AutoPlay=true"};
    // A platform that only a button launches is launched by a tap here.
    if (ComponentType::Find("LineBase")) play.overrides.push_back("LineBase.ControlledByUI=false");
    play.plan = o.plan;
    // The world's Input owns the source, which holds a reference back to that same world.
    play.setup = [&](World& world) { world.Require<Input>().SetSource(std::make_unique<AutoplayInput>(world)); };
    std::optional<RunSummary> summary;
    play.finish = [&](World& world) {
      summary = SummariseRun(world, world.Require<SceneLoader>().ActiveSceneName(), world.Time().frameCount);
    };
    RunHeadless(play);
    // An empty summary means the finish hook did not run; that counts as a fault, like a run that
    // was not won.
    if (summary && summary->won) {
      fmt::print("{}: autoplay by its {} guide markers wins: {}\n", scene, lint.guideMarkers, summary->Line());
    } else {
      ++faults;
      fmt::print("{}: fault: autoplay by its {} guide markers does not win: {}\n", scene, lint.guideMarkers,
                 summary ? summary->Line() : std::string("no summary"));
    }
  } else if (lint.guideMarkers == 0) {
    fmt::print("{}: note: no guide markers, so it is not played (record them: vornex run --record-guides)\n", scene);
  }
  fmt::print("{}: {}\n", scene, faults == 0 ? "ok" : fmt::format("{} fault{}", faults, faults == 1 ? "" : "s"));
  return faults;
}

// One scene's failure does not stop the rest. The highest status wins: a fault in one scene (1)
// and an unknown name in another (2) give 2.
int Check(const CheckOptions& o) {
  std::vector<std::string> scenes;
  try {
    scenes = ScenesToCheck(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vornex check: %s\n", e.what());
    return 1;
  }
  // Also reached when --all meets an empty build list.
  if (scenes.empty()) {
    std::fprintf(stderr, "vornex check: name a level, or give --all\n");
    return 2;
  }
  int status = 0;
  for (const std::string& scene : scenes) {
    try {
      // The count of faults is reduced to 1, since 2 as an exit status means bad arguments.
      if (CheckScene(o, scene) > 0) status = std::max(status, 1);
    } catch (const RunError& e) {
      std::fprintf(stderr, "vornex check: %s\n", e.what());
      fmt::print("{}: fault: {}\n", scene, e.what());
      status = std::max(status, e.status);
    }
  }
  return status;
}

}  // namespace

void AddCheckCommand(CLI::App& cli, std::function<void(WorldSetup&)> plan) {
  // Shared with the callbacks below, which run after this function has returned.
  auto options = std::make_shared<CheckOptions>();
  options->content = FindContentFolder();
  options->plan = std::move(plan);
  CLI::App* cmd = cli.add_subcommand(
      "check",
      "Lint levels (line, walls, a kill floor, the song, mesh files, trigger volumes) and play them by their guide "
      "markers");
  cmd->add_option("level", options->scenes, "Scene names from the build list, or scene files");
  cmd->add_flag("--all", options->all, "Check every scene of the build list");
  cmd->add_option("--content", options->content, "Content folder (holds build.json)")->capture_default_str();
  // The flag switches a setting off, so it needs a callback instead of being bound to `play`.
  cmd->add_flag(
      "--no-play", [options](int64_t) { options->play = false; }, "Lint only; do not play by the markers");
  cmd->add_option("--seconds", options->seconds, "Longest autoplay, in seconds of game time (default: the song + 10)")
      ->check(NumberAbove(0, kMaxSeconds));
  cmd->footer(
      "A level is a scene with a MainLine; other scenes (a menu) are only loaded. Exit status: 0 no fault; 1 a fault, "
      "or a scene that cannot be loaded; 2 bad arguments (an unknown scene).");
  cmd->callback([options] {
    if (const int status = Check(*options)) throw CLI::RuntimeError(status);
  });
}

}  // namespace vx::app
