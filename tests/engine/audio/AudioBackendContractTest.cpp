// The behaviour every backend owes an AudioSource, checked on the null backend
// and on OpenAL Soft through a loopback device (mixed on demand, so the test
// runs as fast as the mixer and sees exact positions).
#include "TestTones.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace vx {
namespace {

constexpr int kRate = 44100;

// A backend plus a way to let time pass on it.
class Harness {
 public:
  virtual ~Harness() = default;
  virtual AudioBackend& Backend() = 0;
  virtual void Run(double seconds) = 0;
};

class NullHarness final : public Harness {
 public:
  AudioBackend& Backend() override { return backend_; }
  void Run(double seconds) override { backend_.Advance(seconds); }

 private:
  NullAudioBackend backend_;
};

class LoopbackHarness final : public Harness {
 public:
  explicit LoopbackHarness(std::unique_ptr<OpenAlBackend> b) : backend_(std::move(b)) {}
  AudioBackend& Backend() override { return *backend_; }
  void Run(double seconds) override {
    const auto frames = static_cast<int>(std::llround(seconds * kRate));
    scratch_.resize(static_cast<size_t>(frames) * 2);
    backend_->Render(scratch_.data(), frames);
    backend_->Advance(seconds);
  }

 private:
  std::unique_ptr<OpenAlBackend> backend_;
  std::vector<int16_t> scratch_;
};

struct BackendCase {
  std::string name;
  std::function<std::unique_ptr<Harness>(std::string& skipReason)> make;
};
void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }

const BackendCase kBackends[] = {
    {"Null", [](std::string&) -> std::unique_ptr<Harness> { return std::make_unique<NullHarness>(); }},
    {"OpenAlLoopback",
     [](std::string& skipReason) -> std::unique_ptr<Harness> {
       auto backend = OpenAlBackend::OpenLoopback(kRate, skipReason);
       if (!backend) return nullptr;
       return std::make_unique<LoopbackHarness>(std::move(backend));
     }},
};

class BackendContract : public ::testing::TestWithParam<BackendCase> {
 protected:
  void SetUp() override {
    std::string why;
    harness_ = GetParam().make(why);
    if (!harness_) GTEST_SKIP() << "OpenAL cannot be opened here: " << why;
    voice_ = B().CreateVoice();
    ASSERT_NE(voice_, 0u);
    B().SetClip(voice_, second_);
  }
  AudioBackend& B() { return harness_->Backend(); }
  void Run(double seconds) { harness_->Run(seconds); }
  double Time() { return B().Time(voice_); }

  // One second of tone: the positions below are all whole sample frames of it.
  std::shared_ptr<const ClipSamples> second_ = std::make_shared<ClipSamples>(test::Tone(440.0, 1.0, kRate));
  std::unique_ptr<Harness> harness_;
  VoiceId voice_ = 0;
};

// Positions are whole frames at 44.1 kHz; both backends must hit them exactly.
constexpr double kFrame = 1.0 / kRate;

TEST_P(BackendContract, PlayRunsFromTheStartAndPauseHoldsThePosition) {
  EXPECT_FALSE(B().IsPlaying(voice_));
  EXPECT_EQ(Time(), 0.0);
  B().Play(voice_);
  Run(0.25);
  EXPECT_TRUE(B().IsPlaying(voice_));
  EXPECT_NEAR(Time(), 0.25, kFrame / 2);

  B().Pause(voice_);
  Run(0.25);
  EXPECT_FALSE(B().IsPlaying(voice_));
  EXPECT_NEAR(Time(), 0.25, kFrame / 2);

  B().Play(voice_);
  Run(0.25);
  EXPECT_NEAR(Time(), 0.5, kFrame / 2);

  B().Play(voice_);  // already playing: no restart
  Run(0.1);
  EXPECT_NEAR(Time(), 0.6, kFrame / 2);
}

TEST_P(BackendContract, StopRewindsToTheStart) {
  B().Play(voice_);
  Run(0.3);
  B().Stop(voice_);
  EXPECT_FALSE(B().IsPlaying(voice_));
  EXPECT_EQ(Time(), 0.0);
  B().Play(voice_);
  Run(0.1);
  EXPECT_NEAR(Time(), 0.1, kFrame / 2);
}

TEST_P(BackendContract, PositionSetWhilePausedOrStoppedHoldsUntilPlay) {
  B().Play(voice_);
  Run(0.1);
  B().Pause(voice_);
  B().SetTime(voice_, 0.6);
  EXPECT_NEAR(Time(), 0.6, kFrame / 2);
  Run(0.2);
  EXPECT_NEAR(Time(), 0.6, kFrame / 2);
  B().Play(voice_);
  Run(0.1);
  EXPECT_NEAR(Time(), 0.7, kFrame / 2);

  B().Stop(voice_);
  B().SetTime(voice_, 0.3);
  EXPECT_FALSE(B().IsPlaying(voice_));
  EXPECT_NEAR(Time(), 0.3, kFrame / 2);
  Run(0.2);
  B().Play(voice_);
  Run(0.1);
  EXPECT_NEAR(Time(), 0.4, kFrame / 2);

  // A pause of a stopped voice changes nothing: the held position still starts it.
  B().Stop(voice_);
  B().SetTime(voice_, 0.5);
  B().Pause(voice_);
  B().Play(voice_);
  Run(0.1);
  EXPECT_NEAR(Time(), 0.6, kFrame / 2);

  // So does a position set after the clip ran out by itself.
  Run(0.5);
  ASSERT_FALSE(B().IsPlaying(voice_));
  B().SetTime(voice_, 0.2);
  EXPECT_NEAR(Time(), 0.2, kFrame / 2);
  B().Play(voice_);
  Run(0.1);
  EXPECT_NEAR(Time(), 0.3, kFrame / 2);
}

TEST_P(BackendContract, PositionSetWhilePlayingJumpsAndSnapsToASample) {
  B().Play(voice_);
  Run(0.1);
  B().SetTime(voice_, 0.5 + 0.3 * kFrame);  // between two samples: the nearer wins
  EXPECT_TRUE(B().IsPlaying(voice_));
  Run(0.1);
  EXPECT_NEAR(Time(), 0.6, kFrame / 2);
  EXPECT_DOUBLE_EQ(Time() * kRate, std::round(Time() * kRate));
}

TEST_P(BackendContract, TheClipsEndStopsAndRewindsUnlessLooping) {
  B().SetTime(voice_, 0.9);
  B().Play(voice_);
  Run(0.2);
  EXPECT_FALSE(B().IsPlaying(voice_));
  EXPECT_EQ(Time(), 0.0);
  B().Play(voice_);  // plays again from the start
  Run(0.1);
  EXPECT_NEAR(Time(), 0.1, kFrame / 2);

  B().Stop(voice_);
  B().SetLoop(voice_, true);
  B().SetTime(voice_, 0.9);
  B().Play(voice_);
  Run(0.35);
  EXPECT_TRUE(B().IsPlaying(voice_));
  EXPECT_NEAR(Time(), 0.25, kFrame / 2);
}

TEST_P(BackendContract, ANewClipStopsAndRewinds) {
  B().Play(voice_);
  Run(0.2);
  B().SetClip(voice_, std::make_shared<ClipSamples>(test::Tone(880.0, 0.5, kRate)));
  EXPECT_FALSE(B().IsPlaying(voice_));
  EXPECT_EQ(Time(), 0.0);
}

TEST_P(BackendContract, WithoutAClipNothingPlays) {
  B().SetClip(voice_, nullptr);
  B().Play(voice_);
  B().SetTime(voice_, 0.2);
  Run(0.1);
  EXPECT_FALSE(B().IsPlaying(voice_));
  EXPECT_EQ(Time(), 0.0);
  B().SetClip(voice_, std::make_shared<ClipSamples>());  // a silent clip of length 0
  B().Play(voice_);
  EXPECT_FALSE(B().IsPlaying(voice_));
}

TEST_P(BackendContract, OneShotsEndWithTheirClip) {
  auto blip = std::make_shared<const ClipSamples>(test::Tone(660.0, 0.2, kRate));
  B().PlayOneShot(blip, Vec3(1.0f, 0.0f, 2.0f), 1.0f);
  B().PlayOneShot(blip, Vec3(0.0f), 0.5f);
  Run(0.1);
  EXPECT_EQ(B().ActiveOneShots(), 2u);
  Run(0.15);
  EXPECT_EQ(B().ActiveOneShots(), 0u);
}

TEST_P(BackendContract, AFreedVoiceSlotComesBackClean) {
  B().SetLoop(voice_, true);
  B().Play(voice_);
  Run(0.1);
  B().DestroyVoice(voice_);
  EXPECT_FALSE(B().IsPlaying(voice_));
  const VoiceId again = B().CreateVoice();
  B().SetClip(again, second_);
  EXPECT_FALSE(B().IsPlaying(again));
  EXPECT_EQ(B().Time(again), 0.0);
  B().SetTime(again, 0.95);
  B().Play(again);
  Run(0.1);
  EXPECT_FALSE(B().IsPlaying(again));  // the old voice's loop flag did not carry over
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendContract, ::testing::ValuesIn(kBackends),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace vx
