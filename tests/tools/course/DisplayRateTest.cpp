// A run's outcome does not hang on the display: each demo level, played by
// taps on the beats it was built on and in autoplay, gives the same path,
// events and records whatever the rate of the displayed frames, irregular
// frames and stalls included, and is won in all of them. The display is
// imitated headless (`vornex run --display-fps`): its frames run the steps
// their time needs, and the taps reach the game only with the frame after
// them, stamped with their moment, as the window's do.
#include "DemoLevelRuns.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vx::course {
namespace {

using namespace testing;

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
  int run = 0;
  for (const DemoLevel& level : DemoLevels()) {
    const CoursePlan plan = DemoPlan(level);
    const double seconds = plan.seconds + 6.0;
    const std::vector<std::string> autoplay = AutoplayInput();
    const Outcome guided = Play(dir.path / std::to_string(run++), level.name, autoplay, {}, seconds);
    // A player's taps: the same two, then one on each beat the level turns on.
    const std::vector<std::string> taps = BeatTaps(plan, SongStart(guided), {});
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
