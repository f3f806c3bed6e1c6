// Runs of the demo levels in the real `vornex run`, as a player or autoplay
// plays them: their builder options, the outcome of a run (the line's path
// step by step, the events, the records, the win) and the taps that turn on
// the beats a level was built on.
#pragma once

#include "CourseBuilder.h"
#include "CourseTesting.h"
#include "VornexProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vx::course::testing {

struct DemoLevel {
  const char* name;
  CourseOptions options;  // as docs/levels.md builds it
};

inline CourseOptions Built(uint64_t seed, double density, Style style, bool teleport = false) {
  CourseOptions o;
  o.seed = seed;
  o.density = density;
  o.style = style;
  o.teleport = teleport;
  return o;
}

inline std::vector<DemoLevel> DemoLevels() {
  return {{"morning-light", Built(9, 1, Style::Stairs)},
          {"paper-lanterns", Built(10, 1.5, Style::Winding)},
          {"red-engine", Built(12, 2.5, Style::Winding, true)}};
}

inline CoursePlan DemoPlan(const DemoLevel& level) {
  return PlanCourse(AnalyseSong(SourceDir() / "content/songs" / (std::string(level.name) + ".ogg")), level.options);
}

struct Outcome {
  nlohmann::json path, events, store;
  bool won = false;
};

inline Outcome Play(const fs::path& dir, const std::string& level, const std::vector<std::string>& input,
                    const std::vector<std::string>& display, double seconds) {
  fs::create_directories(dir);
  const fs::path report = dir / "report.json";
  std::vector<std::string> args = {level,
                                   "--content",
                                   (SourceDir() / "content").string(),
                                   "--seconds",
                                   fmt::format("{}", seconds),
                                   "--trace",
                                   "Line/position",
                                   "--field",
                                   "Line/MainLine.Win",
                                   "--report",
                                   report.string()};
  args.insert(args.end(), input.begin(), input.end());
  args.insert(args.end(), display.begin(), display.end());
  const vx::test::Result r = vx::test::RunVornex(args, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  if (r.status != 0) return {};
  const nlohmann::json out = nlohmann::json::parse(vx::test::ReadText(report));
  EXPECT_TRUE(out["errors"].empty()) << out["errors"].dump();
  Outcome o;
  for (const nlohmann::json& t : out["trace"]) o.path.push_back(t["values"]["Line/position"]);
  o.events = out["events"];
  o.store = out["store"];
  o.won = out["objects"]["Line"]["fields"]["MainLine.Win"] == true;
  return o;
}

inline uint64_t FrameOf(const nlohmann::json& events, const std::string& label) {
  for (const nlohmann::json& e : events)
    if (e["event"] == label) return e["frame"].get<uint64_t>();
  ADD_FAILURE() << "no " << label;
  return 0;
}

// The script's two taps (0.2 s launches the platform, 1.9 s starts the run)
// and autoplay by the guide markers.
inline std::vector<std::string> AutoplayInput() {
  return {"--input", (SourceDir() / "content/scripts/course-autoplay.json").string(), "--set",
          "GuideTap.AutoPlay=true"};
}

// The song starts with the run, inside the step that started it: taken as
// that step's middle, in seconds of the run.
inline double SongStart(const Outcome& started) {
  return (static_cast<double>(FrameOf(started.events, "Line/MainLine.gameEvents.OnGameStart")) + 0.5) / kStepsPerSecond;
}

// A player's taps: the two that start the run, then one on each turn's beat,
// `offsets[k]` seconds off it (the last offset for the turns past the list).
inline std::vector<std::string> BeatTaps(const CoursePlan& plan, double songStart, const std::vector<double>& offsets) {
  std::vector<std::string> taps = {"--tap", "0.2s", "--tap", "1.9s"};
  for (size_t k = 0; k < plan.turns.size(); ++k) {
    const double off = offsets.empty() ? 0.0 : offsets[std::min(k, offsets.size() - 1)];
    taps.insert(taps.end(), {"--tap", fmt::format("{:.6f}s", songStart + plan.turns[k] + off)});
  }
  return taps;
}

}  // namespace vx::course::testing
