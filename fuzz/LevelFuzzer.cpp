// A level scene played as `vornex run` plays it, with the game's components:
// one second at 60 frames per second, three taps. What a level file may ask of
// the physics, the line and its event lists (a line scaled by 1e38, gravity of
// 1e5, thousands of colliders at one point, a list that calls itself) must end
// in an answer: a run, or a refusal (vx::app::RunError). A crash, a sanitizer
// report or a hang is a fault.
#include "FuzzFolder.h"

#include "app/run/RunWorlds.h"
#include "app/run/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameWorld.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  VornexTemplate::RegisterGameTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path scene = vx::fuzz::ScratchFolder() / "level.json";
  vx::fuzz::WriteFile(scene, data, size);
  vx::app::RunOptions run;
  run.scene = scene.string();
  run.content = VX_CONTENT_DIR;  // the game's content: materials, meshes and songs a level names
  run.frames = 60;
  run.taps = {"5", "20", "35"};
  run.printReport = false;
  run.plan = vx::app::PlanHeadlessWorld;
  vx::ErrorCapture errors;  // error lines are answers, not output
  try {
    (void)vx::app::RunHeadless(run);
  } catch (const vx::app::RunError&) {
  }
  return 0;
}
