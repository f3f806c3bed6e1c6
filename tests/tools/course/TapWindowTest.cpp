// The demo levels forgive a human's timing: played by taps on the beats they
// turn on, each tap tens of milliseconds early or late, every level is won;
// taps far enough off the beats lose, on the floor's edge or a corner wall.
#include "DemoLevelRuns.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <random>

namespace vx::course {
namespace {

using namespace testing;

struct Timing {
  const char* how;
  std::vector<double> offsets;  // seconds off each turn's beat; the last holds on
  bool wins;
};

// Offsets drawn at random from [-50, +70] ms, one a turn.
std::vector<double> RandomMix(size_t turns, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> offset(-0.050, 0.070);
  std::vector<double> offsets(turns);
  for (double& o : offsets) o = offset(random);
  return offsets;
}

TEST(TapWindowTest, TapsTensOfMillisecondsOffTheBeatsWinAndTapsFarOffLose) {
  TempDir dir;
  int run = 0;
  for (const DemoLevel& level : DemoLevels()) {
    const CoursePlan plan = DemoPlan(level);
    const double seconds = plan.seconds + 6.0;
    const double songStart = SongStart(Play(dir.path / std::to_string(run++), level.name, AutoplayInput(), {}, seconds));
    const Timing timings[] = {
        {"50 ms early", {-0.050}, true},
        {"25 ms early", {-0.025}, true},
        {"25 ms late", {0.025}, true},
        {"50 ms late", {0.050}, true},
        {"70 ms late", {0.070}, true},
        {"a random mix", RandomMix(plan.turns.size(), 7), true},
        {"another random mix", RandomMix(plan.turns.size(), 21), true},
        {"200 ms early", {-0.200}, false},
        {"250 ms late", {0.250}, false},
    };
    for (const Timing& timing : timings) {
      SCOPED_TRACE(fmt::format("{}, taps {}", level.name, timing.how));
      const Outcome o = Play(dir.path / std::to_string(run++), level.name, BeatTaps(plan, songStart, timing.offsets),
                             {}, seconds);
      EXPECT_EQ(o.won, timing.wins);
    }
  }
}

// What wins: every tap the same offset off its beat, in 5 ms steps; and each
// turn alone 50 ms early or 70 ms late, the others on their beats.
TEST(TapWindowTest, DISABLED_MeasureWindow) {
  TempDir dir;
  int run = 0;
  for (const DemoLevel& level : DemoLevels()) {
    const CoursePlan plan = DemoPlan(level);
    const double seconds = plan.seconds + 6.0;
    const double songStart = SongStart(Play(dir.path / std::to_string(run++), level.name, AutoplayInput(), {}, seconds));
    auto wins = [&](const std::vector<double>& offsets) {
      return Play(dir.path / std::to_string(run++), level.name, BeatTaps(plan, songStart, offsets), {}, seconds).won;
    };
    std::string all;
    for (int ms = -150; ms <= 150; ms += 5) all += wins({ms / 1000.0}) ? '+' : '.';
    std::string alone;
    for (size_t k = 0; k < plan.turns.size(); ++k)
      for (const double off : {-0.050, 0.070}) {
        std::vector<double> offsets(plan.turns.size(), 0.0);
        offsets[k] = off;
        alone += wins(offsets) ? '+' : '.';
      }
    std::printf("%s all taps -150..150 ms: %s\n%s each turn alone -50/+70: %s\n", level.name, all.c_str(), level.name,
                alone.c_str());
  }
}

}  // namespace
}  // namespace vx::course
namespace vx::course {
TEST(TapWindowTest, DISABLED_Diag) {
  using namespace testing;
  TempDir dir;
  const double ms = std::atof(std::getenv("VX_DIAG_MS"));
  for (const DemoLevel& level : DemoLevels()) {
    if (std::string(level.name) != std::getenv("VX_DIAG_LEVEL")) continue;
    const CoursePlan plan = DemoPlan(level);
    const double seconds = plan.seconds + 6.0;
    const double songStart = SongStart(Play(dir.path / "a", level.name, AutoplayInput(), {}, seconds));
    const Outcome o = Play(dir.path / "b", level.name, BeatTaps(plan, songStart, {ms / 1000}), {}, seconds);
    for (const auto& e : o.events) {
      const std::string s = e["event"].get<std::string>();
      if (s.find("Die") != std::string::npos || s.find("Over") != std::string::npos || s.find("Ground") != std::string::npos) {
        const uint64_t f = e["frame"].get<uint64_t>();
        const double t = (f + 0.5) / 60 - songStart;
        size_t k = 0;
        while (k < plan.turns.size() && plan.turns[k] < t) ++k;
        std::printf("%s frame %llu t %.3f after turn %zu (%.3f) pos %s\n", s.c_str(), (unsigned long long)f, t, k,
                    k ? plan.turns[k - 1] : 0.0, o.path[std::min<size_t>(f, o.path.size() - 1)].dump().c_str());
      }
    }
    size_t leg = 0;
    for (size_t f = 2; f < o.path.size() && leg + 1 < plan.legs.size(); ++f) {
      const auto& a = o.path[f - 2]; const auto& b = o.path[f - 1]; const auto& c = o.path[f];
      const double d1x = b[0].get<double>() - a[0].get<double>(), d2x = c[0].get<double>() - b[0].get<double>();
      const double d1z = b[2].get<double>() - a[2].get<double>(), d2z = c[2].get<double>() - b[2].get<double>();
      if ((std::abs(d1x) > 0.05) != (std::abs(d2x) > 0.05) && std::abs(d1z) + std::abs(d1x) > 0.05 && std::abs(d2z) + std::abs(d2x) > 0.05) {
        const Vec3& to = plan.legs[leg].to;
        std::printf("turn %zu t %.3f speed %.2f off x %.3f z %.3f\n", leg, plan.turns[leg], SpeedAt(plan, plan.turns[leg]), b[0].get<double>() - to[0], b[2].get<double>() - to[2]);
        ++leg;
      }
    }
  }
}
}  // namespace vx::course
