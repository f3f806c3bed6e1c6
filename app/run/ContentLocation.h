// Where the program's content folder (scenes, songs, build.json) is, wherever
// the program was started from: docs/runner.md, "Where the content is".
#pragma once

#include <filesystem>

namespace vx::app {

// The first of: `content` beside the executable (the build tree links it
// there), `../share/vornex/content` from the executable (an installed
// program), the data folder it was built to install into, `content` in the
// current folder. When none holds a build.json,
// the last, so messages name a path the user can check.
std::filesystem::path FindContentFolder();

// The folder that holds the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder();

}  // namespace vx::app
