// The builder's turns against the true beats of generated songs: the scores
// of tools/songs know where every beat is, so a turn can be measured.
#include "CourseBuilder.h"
#include "CourseTesting.h"
#include "SongAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vx::course {
namespace {

namespace fs = std::filesystem;

using testing::SourceDir;

// Share of `times` lying within `tolerance` of one of `beats`.
double ShareNearBeats(const std::vector<double>& times, const std::vector<double>& beats, double tolerance) {
  if (times.empty()) return 0;
  size_t near = 0;
  for (double t : times) {
    auto it = std::lower_bound(beats.begin(), beats.end(), t);
    double d = 1e9;
    if (it != beats.end()) d = std::min(d, *it - t);
    if (it != beats.begin()) d = std::min(d, t - *std::prev(it));
    near += d <= tolerance;
  }
  return static_cast<double>(near) / static_cast<double>(times.size());
}

struct SongCase {
  const char* name;
  fs::path song;  // empty: render the score to a WAV first
  fs::path score;
};

TEST(CourseBeatTest, TurnsFallOnTheTrueBeatsOfGeneratedSongs) {
  testing::TempDir dir;
  const fs::path root = SourceDir();
  const SongCase cases[] = {
      {"neon-steps", root / "content/songs/neon-steps.ogg", root / "tools/songs/neon-steps.score"},
      {"glass-canyon", root / "content/songs/glass-canyon.ogg", root / "tools/songs/glass-canyon.score"},
      {"tempo-change", {}, root / "tests/tools/course/tempo-change.score"},
  };
  for (const SongCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path song = c.song;
    songs::SongScore score;
    if (song.empty()) {
      song = dir.path / (std::string(c.name) + ".wav");
      score = testing::RenderScore(c.score, song);
    } else {
      score = songs::ReadScore(c.score);
    }
    const std::vector<double> beats = score.BeatTimes();
    const SongAnalysis analysis = AnalyseSong(song);
    for (const Style style : {Style::Stairs, Style::Winding}) {
      CourseOptions options;
      options.style = style;
      const CoursePlan plan = PlanCourse(analysis, options);
      ASSERT_GT(plan.turns.size(), 10u);
      const double share = ShareNearBeats(plan.turns, beats, 0.030);
      std::printf("%s, %s: %zu turns, %.1f %% within 30 ms of a true beat (%.1f %% within 15 ms)\n", c.name,
                  style == Style::Stairs ? "stairs" : "winding", plan.turns.size(), 100 * share,
                  100 * ShareNearBeats(plan.turns, beats, 0.015));
      EXPECT_GE(share, 0.90);
      // A turn comes on a beat one can hear: an onset marks each.
      for (const double turn : plan.turns) {
        double nearest = 1e9;
        for (const Onset& o : analysis.onsets) nearest = std::min(nearest, std::abs(o.seconds - turn));
        EXPECT_LE(nearest, 0.04) << "turn at " << turn << " s";
      }
    }
    // Onset strengths are relative to the song's strongest.
    double strongest = 0;
    for (const Onset& o : analysis.onsets) {
      EXPECT_GT(o.strength, 0.0);
      strongest = std::max(strongest, o.strength);
    }
    EXPECT_DOUBLE_EQ(strongest, 1.0);
    // Each section change heard is one the score makes.
    std::vector<double> changes;
    const auto timeline = score.Timeline();
    for (size_t i = 1; i < timeline.size(); ++i)
      if (timeline[i].index == 0) changes.push_back(timeline[i].start);
    for (const double s : analysis.sections) EXPECT_EQ(ShareNearBeats({s}, changes, 0.05), 1.0) << "section at " << s;
    // The tempo the builder hears is the song's (the tempo-change song's most common one).
    if (std::string(c.name) != "tempo-change") {
      EXPECT_NEAR(analysis.tempo, score.tempo, 1.5);
    }
  }
}

// Denser levels turn more often; even the sparsest turns about every two bars,
// as a long straight is cut at eight beats.
TEST(CourseBeatTest, DensityChoosesHowOftenTheLineTurns) {
  for (const char* name : {"neon-steps", "glass-canyon"}) {
    SCOPED_TRACE(name);
    const SongAnalysis analysis = AnalyseSong(SourceDir() / "content/songs" / (std::string(name) + ".ogg"));
    const double bar = 4 * 60.0 / analysis.tempo;
    double before = 0;
    for (const double density : {0.25, 1.5, 3.0, 4.0}) {
      SCOPED_TRACE(density);
      CourseOptions options;
      options.density = density;
      const CoursePlan plan = PlanCourse(analysis, options);
      ASSERT_FALSE(plan.turns.empty());
      const double perBar = static_cast<double>(plan.turns.size()) / (plan.turns.back() / bar);
      EXPECT_GT(perBar, before);
      if (density == 0.25) {
        EXPECT_GE(perBar, 0.45);
      }
      if (density == 3.0) {
        EXPECT_GE(perBar, 1.9);
      }
      before = perBar;
    }
  }
}

TEST(CourseBeatTest, PathFollowsSongTimeAtTheLinesSpeed) {
  const SongAnalysis analysis = AnalyseSong(SourceDir() / "content/songs/neon-steps.ogg");
  CourseOptions options;
  const CoursePlan plan = PlanCourse(analysis, options);
  ASSERT_GE(plan.rushFrom, 0.0);
  // Before the faster stretch a turn at song time t lies 12 t along the path.
  double along = 0;
  Vec3 last = plan.legs.front().from;
  for (size_t i = 0; i < plan.turns.size() && plan.turns[i] < plan.rushFrom; ++i) {
    const Vec3 p = plan.legs[i].to;
    along += std::abs(p[0] - last[0]) + std::abs(p[2] - last[2]);
    last = p;
    EXPECT_NEAR(along, 12.0 * plan.turns[i], 1e-6) << i;
  }
  // Through it, a quarter more a second.
  const double t = (plan.rushFrom + plan.rushUntil) / 2;
  EXPECT_DOUBLE_EQ(SpeedAt(plan, t), 3.0);
  EXPECT_DOUBLE_EQ(SpeedAt(plan, plan.rushFrom - 0.01), 2.4);
  EXPECT_DOUBLE_EQ(SpeedAt(plan, plan.rushUntil + 0.01), 2.4);
  // The legs meet end to start, and every turn is a right angle.
  for (size_t i = 1; i < plan.legs.size(); ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(plan.legs[i].from[k], plan.legs[i - 1].to[k], 1e-9);
    const double dot =
        plan.legs[i].heading[0] * plan.legs[i - 1].heading[0] + plan.legs[i].heading[2] * plan.legs[i - 1].heading[2];
    EXPECT_EQ(dot, 0.0) << i;
  }
  // Ten diamonds and three crowns, in order, none on a corner or in the air.
  ASSERT_EQ(plan.diamonds.size(), 10u);
  ASSERT_EQ(plan.crowns.size(), 3u);
  EXPECT_TRUE(std::is_sorted(plan.diamonds.begin(), plan.diamonds.end()));
  for (double d : plan.diamonds) {
    for (double turn : plan.turns) EXPECT_GT(std::abs(turn - d), 0.3);
    for (const Jump& j : plan.jumps) EXPECT_FALSE(d > j.seconds - 0.25 && d < j.landSeconds + 0.25);
  }
  EXPECT_FALSE(plan.jumps.empty());
  for (const Jump& j : plan.jumps)
    for (double turn : plan.turns) EXPECT_FALSE(turn > j.seconds - 0.35 && turn < j.landSeconds + 0.35);
  EXPECT_LT(plan.turns.back(), plan.finishSeconds - 2.0);
}

}  // namespace
}  // namespace vx::course
