/*
 * Takes a snapshot of how a run stands from its world, and turns that snapshot into one line of
 * text for people to read.
 */
#include "app/commands/RunSummary.h"

#include "engine/core/World.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>

namespace vx::app {

std::string RunSummary::Line() const {
  const std::string time = fmt::format("{} frames, {:.2f} s", frames, seconds);
  if (!hasLine) return fmt::format("{}: not a level (no MainLine), {}", scene, time);
  // The order decides: a win is named first, and "still running" is left for a started run that is
  // neither won nor lost.
  const char* state = won ? "won" : lost ? "lost" : started ? "still running" : "not started";
  return fmt::format("{}: {}, {}%, {} diamond{}, {} crown{}, {}", scene, state, percentage, diamonds,
                     diamonds == 1 ? "" : "s", crowns, crowns == 1 ? "" : "s", time);
}

RunSummary SummariseRun(const World& world, const std::string& scene, uint64_t frames) {
  RunSummary s;
  s.scene = scene;
  s.frames = frames;
  s.seconds = world.Time().time;
  const auto* line = world.FindFirst<VornexTemplate::Basic::MainLine>();
  if (!line) return s;
  s.hasLine = true;
  s.started = line->start;
  s.won = line->Win;
  // Over alone is not a loss: the run must also have started and not been won.
  s.lost = line->start && line->Over && !line->Win;
  s.percentage = line->mainObjects.Percentage;
  s.diamonds = line->DiamondCount;
  s.crowns = line->CrownCount;
  return s;
}

}  // namespace vx::app
