// `vornex types` and `vornex schema`: what the component registry says about
// scene files, for level makers and their editors (docs/runner.md).
#pragma once

namespace CLI {
class App;
}

namespace vx::app {

// Adds both subcommands. Register the component types before parsing.
void AddTypesCommands(CLI::App& cli);

}  // namespace vx::app
