// `vornex edit [SCENE]`: the scene editor (editor/, docs/editor.md) on a
// build-list scene or a scene file. The desktop's only.
#pragma once

#include <functional>

namespace CLI {
class App;
}
namespace vx {
class World;
}

namespace vx::app {

// `setup` adds the game's modules to the editor's world (after its renderer).
void AddEditCommand(CLI::App& cli, std::function<void(World&)> setup);

}  // namespace vx::app
