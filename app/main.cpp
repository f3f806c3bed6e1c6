// vornex: the game's executable.
//   vornex [play [SCENE]]  plays in a window (the first scene of the build list by default)
//   vornex run SCENE ...   plays a scene headless and writes a report (docs/runner.md)
//   vornex sample          runs the code-built sample scene headless and prints its report
#include "app/Runner.h"
#include "app/WindowPlayer.h"
#include "app/sample/SampleComponents.h"
#include "app/sample/SampleScene.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
  CLI::App cli{"Vornex: a one-button music runner"};
  cli.require_subcommand(0, 1);
  vx::sample::RegisterSampleComponents();
  vx::app::AddRunCommand(cli);

  uint64_t sampleFrames = 300;
  double sampleFps = 60.0;
  CLI::App* sample = cli.add_subcommand("sample", "Run the code-built sample scene headless and print its report");
  sample->add_option("--frames", sampleFrames, "Frames to run")->check(CLI::PositiveNumber);
  sample->add_option("--fps", sampleFps, "Frames per second")->check(CLI::Range(1.0, 1000.0));

  CLI11_PARSE(cli, argc, argv);

  if (cli.get_subcommands().empty() || sample->parsed())
    fmt::print("{}\n", vx::sample::RunSampleScene(sampleFrames, sampleFps).dump(2));
  return 0;
}
