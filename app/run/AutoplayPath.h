// The editor's ghost path: a scene's text played as `vornex run` plays it in
// autoplay (the guide markers turn, the autoplay script's taps launch the
// platform and start the run), the line's path kept frame by frame.
#pragma once

#include "editor/timeline/GhostPath.h"

#include <filesystem>
#include <functional>
#include <string>

namespace vx {
struct WorldSetup;
}

namespace vx::app {

// Runs `sceneText` (assets from `content`) until the line wins, is lost,
// stands still for a second, or the song has been over for two seconds;
// throws std::runtime_error naming what failed.
editor::GhostPath TraceAutoplay(const std::string& sceneText, const std::filesystem::path& content,
                                const std::function<void(WorldSetup&)>& plan);

}  // namespace vx::app
