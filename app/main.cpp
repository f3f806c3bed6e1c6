// vornex: the game's executable.
//   vornex [play [SCENE]]  plays in a window (the first scene of the build list by default;
//                          SCENE is a build-list name or a scene file), keeping the run as a
//                          replay; --watch reloads the scene as it is edited; without a
//                          display, plays the first level headless in autoplay and prints the report
//   vornex calibrate       measures the audio offset: tap along with a click track
//   vornex run SCENE ...   plays a scene headless and writes a report (docs/runner.md);
//                          --song FILE builds a song's level in memory and plays it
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
#include "app/commands/PlayCommand.h"
#include "app/commands/SampleCommand.h"
#include "app/commands/TypesCommand.h"
#include "app/run/GuideRecording.h"
#include "app/run/RunFrom.h"
#include "app/run/RunWorlds.h"
#include "app/run/Runner.h"
#include "app/run/SongRun.h"
#include "app/sample/SampleComponents.h"
#include "app/window/Calibration.h"
#include "app/window/Replay.h"
#include "game/GameWorld.h"

#include <CLI/CLI.hpp>

#ifndef VX_VERSION
#define VX_VERSION "unknown"
#endif

// The program but for its last words: standard output's end is checked in main.
static int RunProgram(int argc, char** argv) {
  CLI::App cli{"Vornex: a one-button music runner"};
  cli.require_subcommand(0, 1);
  cli.set_version_flag("--version", "vornex " VX_VERSION);
  VornexTemplate::RegisterGameTypes();
  vx::sample::RegisterSampleComponents();
  vx::app::ShowKeptLevelsInTheMenu();
  vx::app::AddRunCommand(cli, vx::app::PlanHeadlessWorld, vx::app::TakeHeadlessScreenshot, vx::app::MakeGuideRecorder(),
                         vx::app::UseReplay, vx::app::MakeRunStart(), vx::app::AddSongOptions);
  vx::app::AddCaptureCommand(cli, vx::app::PlanHeadlessWorld);
  vx::app::AddTypesCommands(cli);
  vx::app::AddCheckCommand(cli, vx::app::PlanHeadlessWorld);
  vx::app::AddEditCommand(cli, vx::app::PlanHeadlessWorld);
  vx::app::AddPlayCommand(cli);
  vx::app::AddCalibrateCommand(cli);
  vx::app::AddSampleCommand(cli);
  if (const std::optional<int> status = vx::app::ParseCommandLine(cli, argc, argv)) return *status;
  return 0;
}

int main(int argc, char** argv) { return vx::app::ExitStatusAfterOutput(RunProgram(argc, argv)); }
