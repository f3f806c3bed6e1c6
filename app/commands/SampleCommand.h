// `vornex sample`: runs the engine's code-built sample scene headless and
// prints its report.
#pragma once

namespace CLI {
class App;
}

namespace vx::app {

void AddSampleCommand(CLI::App& cli);

}  // namespace vx::app
