// `vornex edit [SCENE]`: the scene editor (editor/, docs/editor.md) on a
// build-list scene or a scene file. The desktop's only.
#pragma once

#include <functional>

namespace CLI {
class App;
}
namespace vx {
struct WorldSetup;
}

namespace vx::app {

// `plan` gives the game's part of the editor's worlds, as for `vornex run`.
void AddEditCommand(CLI::App& cli, std::function<void(WorldSetup&)> plan);

}  // namespace vx::app
