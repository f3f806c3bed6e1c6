// The game's worlds as the program's runs want them: the game's part
// (VornexTemplate::PlanGameWorld) and the kept levels' songs, with what a headless or a window run adds,
// and the headless runs' screenshots, drawn at the size the interface is laid
// out for.
#pragma once

#include <filesystem>

namespace vx {
class World;
struct WorldSetup;
}  // namespace vx

namespace vx::app {

// Headless runs lay out and hit-test the interface on a screen of the
// screenshots' size, so a press at a pixel meets what the screenshot shows
// there: this one, unless the run's --screen gives another.
constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;

// RunOptions::plan of headless runs (`vornex run`, capture, check, play without a display).
void PlanHeadlessWorld(WorldSetup& setup);
// RunOptions::plan of window runs: the game's part; the window run sets the
// purpose and the window (vx::PlayRunInWindow).
void PlanWindowWorld(WorldSetup& setup);

// RunOptions::screenshot of headless runs: offscreen, at the interface's screen size
// (kHeadlessWidth x kHeadlessHeight unless the run's --screen says otherwise).
bool TakeHeadlessScreenshot(World& world, const std::filesystem::path& png);

}  // namespace vx::app
