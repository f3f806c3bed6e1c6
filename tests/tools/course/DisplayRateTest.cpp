// A run's outcome does not hang on the display: each demo level, played by
// taps on the beats it was built on and in autoplay, gives the same path,
// events and records whatever the rate of the displayed frames, irregular
// frames and stalls included, and is won in all of them. The display is
// imitated headless (`vornex run --display-fps`): its frames run the steps
// their time needs, and the taps reach the game only with the frame after
// them, stamped with their moment, as the window's do.
#include "CourseBuilder.h"
#include "CourseTesting.h"
#include "VornexProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace vx::course {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::SourceDir;

struct Level {
  const char* name;
  CourseOptions options;  // as docs/levels.md built it
};

CourseOptions Built(uint64_t seed, double density, Style style, bool teleport = false) {
  CourseOptions o;
  o.seed = seed;
  o.density = density;
  o.style = style;
  o.teleport = teleport;
  return o;
}

// What must come out the same: the line's path step by step, the events by
// step, the records written, and the run's end.
struct Outcome {
  Json path, events, store;
  bool won = false;
};

Outcome Play(const fs::path& dir, const std::string& level, const std::vector<std::string>& input,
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
  const Json out = Json::parse(vx::test::ReadText(report));
  EXPECT_TRUE(out["errors"].empty()) << out["errors"].dump();
  Outcome o;
  for (const Json& t : out["trace"]) o.path.push_back(t["values"]["Line/position"]);
  o.events = out["events"];
  o.store = out["store"];
  o.won = out["objects"]["Line"]["fields"]["MainLine.Win"] == true;
  return o;
}

uint64_t FrameOf(const Json& events, const std::string& label) {
  for (const Json& e : events)
    if (e["event"] == label) return e["frame"].get<uint64_t>();
  ADD_FAILURE() << "no " << label;
  return 0;
}

TEST(DisplayRateTest, TheSameTapsGiveTheSameRunAtEveryDisplayRate) {
  testing::TempDir dir;
  const std::vector<std::vector<std::string>> displays = {
      {"--display-fps", "25"},
      {"--display-fps", "30"},
      {"--display-fps", "40"},
      {"--display-fps", "50"},
      {"--display-fps", "60"},
      {"--display-fps", "90"},
      {"--display-fps", "120"},
      {"--display-fps", "144"},
      {"--display-fps", "60", "--display-jitter", "50", "--seed", "3"},
      {"--display-fps", "60", "--display-stall", "0.2/10"},
      {"--display-fps", "30", "--display-jitter", "50", "--display-stall", "0.2/10", "--seed", "8"}};
  const Level levels[] = {{"morning-light", Built(9, 1, Style::Stairs)},
                          {"paper-lanterns", Built(10, 1.5, Style::Winding)},
                          {"red-engine", Built(12, 2.5, Style::Winding, true)}};
  const fs::path content = SourceDir() / "content";
  int run = 0;
  for (const Level& level : levels) {
    const CoursePlan plan =
        PlanCourse(AnalyseSong(content / "songs" / (std::string(level.name) + ".ogg")), level.options);
    const double seconds = plan.seconds + 6.0;
    // Autoplay: the script's two taps launch the platform and start the run; the guide markers turn.
    const std::vector<std::string> autoplay = {"--input", (content / "scripts/course-autoplay.json").string(), "--set",
                                               "GuideTap.AutoPlay=true"};
    const Outcome guided = Play(dir.path / std::to_string(run++), level.name, autoplay, {}, seconds);
    // A player's taps: the same two, then one on each beat the level turns on.
    // The song starts with the run, inside the step that started it: taken as that step's middle.
    const double songStart =
        (static_cast<double>(FrameOf(guided.events, "Line/MainLine.gameEvents.OnGameStart")) + 0.5) / kStepsPerSecond;
    std::vector<std::string> taps = {"--tap", "0.2s", "--tap", "1.9s"};
    for (const double beat : plan.turns) taps.insert(taps.end(), {"--tap", fmt::format("{:.6f}s", songStart + beat)});
    const Outcome tapped = Play(dir.path / std::to_string(run++), level.name, taps, {}, seconds);
    for (const auto& [how, input, reference] :
         {std::tuple{"taps on the beats", taps, tapped}, std::tuple{"autoplay", autoplay, guided}}) {
      SCOPED_TRACE(fmt::format("{}, {}", level.name, how));
      ASSERT_TRUE(reference.won);
      for (const auto& display : displays) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(display, " ")));
        const Outcome shown = Play(dir.path / std::to_string(run++), level.name, input, display, seconds);
        EXPECT_TRUE(shown.won);
        EXPECT_EQ(shown.events, reference.events);
        EXPECT_EQ(shown.store, reference.store);
        ASSERT_EQ(shown.path.size(), reference.path.size());
        size_t step = 0;
        while (step < shown.path.size() && shown.path[step] == reference.path[step]) ++step;
        EXPECT_EQ(step, shown.path.size()) << "the paths part after step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace vx::course
