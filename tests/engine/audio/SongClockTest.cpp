// SongClock against a model of the window player: frames of jittery wall
// time, occasional stalls, and an audio device whose clock runs a little fast
// or slow and reports the song's position once per mixing period.
#include "engine/audio/SongClock.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <random>

namespace vx {
namespace {

struct Device {
  double skew = 0.0;                 // device seconds per wall second, minus 1
  double period = 1024.0 / 44100.0;  // how often the reported position moves
  double clock = 0.0;                // device time
  double songStartedAt = -1.0;       // device time of Play; < 0 while not playing
  double songOffset = 0.0;           // song position at Play

  void Pass(double wall) { clock += wall * (1.0 + skew); }
  void Play(double from) {
    songStartedAt = clock;
    songOffset = from;
  }
  bool Playing() const { return songStartedAt >= 0.0; }
  double TrueTime() const { return songOffset + (clock - songStartedAt); }
  // What OpenAL reports: the position at the last mixing period the device finished.
  double Reported() const {
    const double mixed = std::floor(clock / period) * period;
    return songOffset + std::max(0.0, mixed - songStartedAt);
  }
};

struct Scenario {
  const char* name;
  double skew;
  double jitter;      // seconds, each frame's wall time varies by up to this
  double stallEvery;  // seconds of play between stalls; 0 for none
  double stallLength;
};
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class SongClockDrift : public ::testing::TestWithParam<Scenario> {};

// Offset of the song from the game, averaged over a second of frames.
struct Window {
  double sum = 0.0;
  int n = 0;
  double Mean() const { return n ? sum / n : 0.0; }
};

TEST_P(SongClockDrift, TheGameStaysWithinTenMillisecondsOfTheSongOverThreeMinutes) {
  const Scenario& s = GetParam();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> jitter(-s.jitter, s.jitter);
  Device device;
  device.skew = s.skew;
  SongClock clock;
  double rawGame = 0.0;  // plain wall time, capped per frame as a player would
  double sinceStall = 0.0;
  Window correctedStart, correctedEnd, rawStart, rawEnd;

  device.Pass(0.37);  // the device has run for a while before the level starts
  device.Play(0.0);
  double wall = 0.0;
  double game = 0.0;
  for (int frame = 0; wall < 181.0; ++frame) {
    double dt = 1.0 / 60.0 + jitter(rng);
    sinceStall += dt;
    if (s.stallEvery > 0.0 && sinceStall >= s.stallEvery) {
      dt += s.stallLength;
      sinceStall = 0.0;
    }
    device.Pass(dt);
    wall += dt;
    const double step = clock.Step(dt, device.Playing(), device.Reported());
    if (frame == 0) game = clock.GameSongTime() - step;  // the game's song time starts where the lock put it
    game += step;
    rawGame += std::min(dt, SongClock::kMaxDelta);
    const double offset = device.TrueTime() - game;
    const double rawOffset = device.TrueTime() - rawGame;
    if (wall > 2.0 && wall <= 3.0) {
      correctedStart.sum += offset, ++correctedStart.n;
      rawStart.sum += rawOffset, ++rawStart.n;
    }
    if (wall > 180.0) {
      correctedEnd.sum += offset, ++correctedEnd.n;
      rawEnd.sum += rawOffset, ++rawEnd.n;
    }
  }
  const double drift = correctedEnd.Mean() - correctedStart.Mean();
  const double rawDrift = rawEnd.Mean() - rawStart.Mean();
  RecordProperty("drift_ms", std::to_string(drift * 1000.0));
  RecordProperty("raw_drift_ms", std::to_string(rawDrift * 1000.0));
  EXPECT_LT(std::abs(drift), 0.010) << "corrected drift " << drift * 1000.0 << " ms, uncorrected " << rawDrift * 1000.0
                                    << " ms";
  // The constant part: the reading trails the mix by half a period on average.
  EXPECT_LT(std::abs(correctedEnd.Mean()), device.period + 0.002);
}

INSTANTIATE_TEST_SUITE_P(Players, SongClockDrift,
                         ::testing::Values(Scenario{"Steady", 0.0, 0.0, 0.0, 0.0},
                                           Scenario{"Jitter", 0.0, 0.004, 0.0, 0.0},
                                           Scenario{"FastDevice", 200e-6, 0.004, 0.0, 0.0},
                                           Scenario{"SlowDevice", -200e-6, 0.004, 0.0, 0.0},
                                           Scenario{"Stalls", 50e-6, 0.004, 20.0, 0.35}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SongClock, WithoutASongGameTimeIsWallTime) {
  SongClock clock;
  EXPECT_DOUBLE_EQ(clock.Step(0.016, false, 0.0), 0.016);
  EXPECT_DOUBLE_EQ(clock.Step(0.5, false, 0.0), SongClock::kMaxDelta);
  EXPECT_DOUBLE_EQ(clock.Step(-1.0, false, 0.0), 0.0);
  EXPECT_FALSE(clock.Locked());
}

TEST(SongClock, LocksAfreshWhenTheSongStartsResumesOrJumps) {
  SongClock clock;
  clock.Step(0.016, true, 12.0);  // playing from a crown's time
  EXPECT_TRUE(clock.Locked());
  EXPECT_DOUBLE_EQ(clock.GameSongTime(), 12.0);
  for (int i = 0; i < 60; ++i) clock.Step(1.0 / 60.0, true, 12.0 + (i + 1) / 60.0);
  EXPECT_NEAR(clock.GameSongTime(), 13.0, 0.002);

  clock.Step(1.0 / 60.0, true, 3.0);  // rewound while playing
  EXPECT_DOUBLE_EQ(clock.GameSongTime(), 3.0);

  clock.Step(1.0 / 60.0, false, 3.5);  // paused at a loss
  EXPECT_FALSE(clock.Locked());
  clock.Step(1.0 / 60.0, true, 3.5);
  EXPECT_DOUBLE_EQ(clock.GameSongTime(), 3.5);
}

TEST(SongClock, SmallErrorsAreSteeredOutSlowlyAndStallsCaughtUpFast) {
  struct Case {
    const char* what;
    double readingJump;  // the song's reading moves ahead of the wall clock by this, once
    double stall;        // one frame of the loop takes this long, song and all
    double mostDelta;    // the longest frame the game may get meanwhile
    double within;       // seconds from the song that count as back in step
    int frames;          // frames until the game is back in step
  };
  const double frame = 1.0 / 60.0;
  for (const Case& c : {Case{"a small error", 0.03, 0.0, frame * (1.0 + SongClock::kSlew), 0.002, 200},
                        // the last kCatchUp goes at the slew like any small error
                        Case{"a stall", 0.0, 0.35, SongClock::kMaxDelta, SongClock::kCatchUp, 4}}) {
    SCOPED_TRACE(c.what);
    SongClock clock;
    double song = 0.0;
    clock.Step(frame, true, song);
    int caughtUp = -1;
    for (int i = 0; i < 400 && caughtUp < 0; ++i) {
      const double wall = i == 0 ? frame + c.stall : frame;
      song += wall + (i == 0 ? c.readingJump : 0.0);
      const double d = clock.Step(wall, true, song);
      EXPECT_LE(d, c.mostDelta + 1e-12);
      EXPECT_GE(d, frame * (1.0 - SongClock::kSlew) - 1e-12);  // never backwards, never frozen
      if (i > 0 && std::abs(song - clock.GameSongTime()) < c.within) caughtUp = i;
    }
    EXPECT_GE(caughtUp, 0);
    EXPECT_LE(caughtUp, c.frames);
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// With the calibration's offset, game time settles that far behind the
// song's reading (ahead for a negative offset), steered within the slew.
TEST(SongClock, AnAudioOffsetPutsTheGameThatFarBehindTheSongUnseen) {
  const double frame = 1.0 / 60.0;
  for (const double offset : {0.04, -0.03, 0.0}) {
    SCOPED_TRACE(offset);
    SongClock clock;
    clock.SetAudioOffset(offset);
    double song = 0.0;
    clock.Step(frame, true, song);
    for (int i = 0; i < 300; ++i) {
      song += frame;
      const double d = clock.Step(frame, true, song);
      EXPECT_LE(d, frame * (1.0 + SongClock::kSlew) + 1e-12);
      EXPECT_GE(d, frame * (1.0 - SongClock::kSlew) - 1e-12);
    }
    EXPECT_NEAR(song - clock.GameSongTime(), offset, 0.001);
  }
}

}  // namespace
}  // namespace vx
