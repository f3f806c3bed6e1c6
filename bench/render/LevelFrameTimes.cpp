// What one frame of each demo level costs to draw at each quality level:
//   render_level_times [--seconds S] [--frames N] [--png DIR] [--set Type.Field=value] [LEVEL...]
// Each level plays itself by its guide markers for S seconds of game time
// (the line mid-course, trail and scenery in view), then the same world is
// drawn N times at 1280x720 per quality level, overlays included, with
// glFinish after each frame. Prints the median wall time per frame as a
// Markdown table; --png DIR also keeps one frame per level and quality;
// --set changes a field as `vornex run --set` does (to time a look without
// editing the scene).
#include "app/run/ContentLocation.h"
#include "app/run/Runner.h"
#include "engine/core/World.h"
#include "engine/render/GlContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/world/WorldBuilder.h"
#include "game/GameWorld.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
using Times = std::array<double, vx::QualitySettings::kLevelCount>;

double MedianFrameMs(vx::Renderer& renderer, vx::World& world, int frames) {
  std::vector<double> ms;
  for (int i = 0; i < frames + 2; ++i) {
    const auto start = std::chrono::steady_clock::now();
    renderer.Render(world, kWidth, kHeight);
    glFinish();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (i >= 2) ms.push_back(took.count());  // the first frames build GPU copies
  }
  std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 6.0;
  int frames = 15;
  std::filesystem::path pngDir;
  std::vector<std::string> levels;
  std::vector<std::string> overrides = {"GuideTap.AutoPlay=true"};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (a == "--frames" && i + 1 < argc)
      frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--png" && i + 1 < argc)
      pngDir = argv[++i];
    else if (a == "--set" && i + 1 < argc)
      overrides.push_back(argv[++i]);
    else if (a.starts_with("--")) {
      std::fprintf(stderr,
                   "usage: render_level_times [--seconds S] [--frames N] [--png DIR] [--set Type.Field=value] "
                   "[LEVEL...]\n");
      return 2;
    } else
      levels.push_back(a);
  }
  if (levels.empty()) levels = {"morning-light", "paper-lanterns", "red-engine"};

  auto context = vx::GlContext::CreateOffscreen();
  if (!context) {
    std::fprintf(stderr, "render_level_times: no offscreen OpenGL context\n");
    return 1;
  }
  VornexTemplate::RegisterGameTypes();
  std::vector<Times> table;
  for (const std::string& level : levels) {
    Times times{};
    vx::app::RunOptions run;
    run.scene = level;
    run.content = vx::app::FindContentFolder();
    run.seconds = seconds;
    run.inputScript = run.content / "scripts" / "level-autoplay.json";
    run.overrides = overrides;
    run.printReport = false;
    run.plan = [](vx::WorldSetup& setup) {
      VornexTemplate::PlanGameWorld(setup);
      setup.screenSize = vx::Vec2(kWidth, kHeight);
      setup.screenshots = true;  // drawn after the run
    };
    run.finish = [&](vx::World& world) {
      vx::Renderer renderer;
      vx::CanvasRenderer canvases;
      renderer.AddOverlay(canvases);
      auto& quality = vx::QualitySettings::Of(world);
      for (int q = 0; q < vx::QualitySettings::kLevelCount; ++q) {
        quality.SetLevel(q);
        times[static_cast<size_t>(q)] = MedianFrameMs(renderer, world, frames);
        if (!pngDir.empty())
          vx::WritePng(pngDir / fmt::format("{}-q{}.png", level, q), kWidth, kHeight, renderer.ReadPixels());
      }
    };
    try {
      vx::app::RunHeadless(run);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "render_level_times: %s: %s\n", level.c_str(), e.what());
      return 1;
    }
    table.push_back(times);
  }

  std::printf("| level |");
  for (const auto& q : vx::QualitySettings::Levels()) std::printf(" %s |", q.name.c_str());
  std::printf("\n|---|");
  for (int q = 0; q < vx::QualitySettings::kLevelCount; ++q) std::printf("---|");
  std::printf("\n");
  for (size_t l = 0; l < levels.size(); ++l) {
    std::printf("| %s |", levels[l].c_str());
    for (double ms : table[l]) std::printf(" %.1f ms |", ms);
    std::printf("\n");
  }
  return 0;
}
