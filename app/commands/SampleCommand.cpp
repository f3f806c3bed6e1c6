/*
 * Adds one subcommand to the parser: parsing fills the shared options, then the callback runs the
 * sample scene with them and prints the JSON it returns, indented by two.
 */
#include "app/commands/SampleCommand.h"

#include "app/commands/ArgumentChecks.h"

#include "app/sample/SampleScene.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>

namespace vx::app {

void AddSampleCommand(CLI::App& cli) {
  struct SampleOptions {
    uint64_t frames = 300;
    double fps = 60.0;
  };
  // Held by the callback too, since parsing fills it after this function has returned.
  auto options = std::make_shared<SampleOptions>();
  CLI::App* command = cli.add_subcommand("sample", "Run the code-built sample scene headless and print its report");
  command->add_option("--frames", options->frames, "Frames to run")->check(WholeNumber(1));
  command->add_option("--fps", options->fps, "Frames per second")->check(Number(1, 1000));
  command->footer("Exit status: 0 ran; 1 the report could not be written; 2 bad arguments.");
  command->callback(
      [options] { fmt::print("{}\n", vx::sample::RunSampleScene(options->frames, options->fps).dump(2)); });
}

}  // namespace vx::app
