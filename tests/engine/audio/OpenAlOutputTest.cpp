// What OpenAL Soft actually outputs: tones found at the right sample in a
// loopback device's mix, one-shots placed left and right of the listener, and
// the file-writing ("wave") device written in real time. This program points
// OpenAL at a configuration of its own (ALSOFT_CONF) before OpenAL starts, so
// the playback device here is always the wave file writer.
#include "TestTones.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/Volumes.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace vx {
namespace {

namespace fs = std::filesystem;

struct WaveDeviceConfig {
  fs::path conf = fs::temp_directory_path() / ("vx-alsoft-" + std::to_string(getpid()) + ".conf");
  fs::path wave = fs::temp_directory_path() / ("vx-alsoft-" + std::to_string(getpid()) + ".wav");
  WaveDeviceConfig() {
    std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\n[wave]\nfile=" << wave.string()
                        << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
  }
  ~WaveDeviceConfig() {
    std::error_code ignored;
    fs::remove(conf, ignored);
    fs::remove(wave, ignored);
  }
};
// Before main, so before the first OpenAL call reads its configuration.
const WaveDeviceConfig kWaveDevice;

constexpr int kLoopbackRate = 44100;

// A loopback device needs no sound hardware; only an OpenAL without loopback
// support lacks one, and then these tests say so and skip.
std::unique_ptr<OpenAlBackend> Loopback(std::string& why) { return OpenAlBackend::OpenLoopback(kLoopbackRate, why); }

std::vector<int16_t> Render(OpenAlBackend& backend, double seconds) {
  const auto frames = static_cast<int>(std::llround(seconds * kLoopbackRate));
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  backend.Render(out.data(), frames);
  backend.Advance(seconds);
  return out;
}

TEST(OpenAlLoopback, ATonePlaysAtTheSampleItWasStartedAndForItsLength) {
  std::string why;
  auto owned = Loopback(why);
  if (!owned) GTEST_SKIP() << "OpenAL cannot be opened here: " << why;
  OpenAlBackend& backend = *owned;
  World world;
  world.AddSubsystem<Audio>(std::move(owned));
  // 0.1 s of silence, then 0.2 s of tone: a clip whose sound starts inside it.
  ClipSamples samples = test::Tone(1000.0, 0.3, kLoopbackRate);
  std::fill(samples.pcm.begin(), samples.pcm.begin() + 4410, int16_t{0});
  AudioClip clip{"tone", std::move(samples)};
  auto* source = world.CreateObject("S")->AddComponent<AudioSource>();
  source->Clip = &clip;

  std::vector<int16_t> mix = Render(backend, 0.1);
  source->SetTime(0.05);  // 0.05 s before the tone starts
  source->Play();
  const std::vector<int16_t> after = Render(backend, 0.4);
  mix.insert(mix.end(), after.begin(), after.end());

  // Playing from 0.05 s, the tone comes 0.05 s later: at 0.15 s of output,
  // plus the mixer's own fixed delay (its filters and resampler), about 1 ms.
  const int64_t first = test::FirstLoudFrame(mix, 2);
  EXPECT_NEAR(first, 6615 + 32, 48);
  EXPECT_NEAR(test::LastLoudFrame(mix, 2) - first, 8820, 8);
  EXPECT_NEAR(test::Rms(mix, 2, 0, 7000, 4410), 0.354 * 0.7, 0.1);  // the level of a centred mono voice
  EXPECT_FALSE(source->IsPlaying());
}

TEST(OpenAlLoopback, VolumeAndLoopFieldsTakeEffectWithinTheFrame) {
  std::string why;
  auto owned = Loopback(why);
  if (!owned) GTEST_SKIP() << "OpenAL cannot be opened here: " << why;
  OpenAlBackend& backend = *owned;
  World world;
  world.AddSubsystem<Audio>(std::move(owned));
  AudioClip clip{"tone", test::Tone(1000.0, 0.25, kLoopbackRate)};
  auto* source = world.CreateObject("S")->AddComponent<AudioSource>();
  source->Clip = &clip;
  source->Play();
  const double full = test::Rms(Render(backend, 0.1), 2, 0, 882, 2646);
  source->Volume = 0.25f;
  source->Loop = true;
  world.Frame(1.0f / 60.0f);  // no call on the source: the frame applies the fields
  const double quiet = test::Rms(Render(backend, 0.3), 2, 0, 4410, 4410);  // past the clip's end: looped
  EXPECT_NEAR(quiet / full, 0.25, 0.02);
  EXPECT_TRUE(source->IsPlaying());
  source->Volume = -1.0f;  // below silence is silence
  world.Frame(1.0f / 60.0f);
  EXPECT_LT(test::Rms(Render(backend, 0.2), 2, 0, 4410, 4410), 0.01 * full);
}

// The player's volumes, heard: music scales every source, effects every one-shot, from the next frame on.
TEST(OpenAlLoopback, ThePlayersMusicAndEffectsVolumesScaleWhatIsHeard) {
  std::string why;
  auto owned = Loopback(why);
  if (!owned) GTEST_SKIP() << "OpenAL cannot be opened here: " << why;
  OpenAlBackend& backend = *owned;
  World world;
  Audio& audio = world.AddSubsystem<Audio>(std::move(owned));
  Volumes& volumes = world.AddSubsystem<Volumes>();
  AudioClip clip{"tone", test::Tone(1000.0, 1.0, kLoopbackRate)};
  auto* source = world.CreateObject("S")->AddComponent<AudioSource>();
  source->Clip = &clip;
  source->Play();
  world.Frame(1.0f / 60.0f);
  const double full = test::Rms(Render(backend, 0.1), 2, 0, 882, 2646);
  volumes.Set(Volumes::Channel::Music, 0.5f);
  world.Frame(1.0f / 60.0f);
  // Measured past the gain's own short ramp.
  EXPECT_NEAR(test::Rms(Render(backend, 0.3), 2, 0, 4410, 4410) / full, 0.5, 0.03);
  source->Stop();
  world.Frame(1.0f / 60.0f);

  AudioClip blip{"blip", test::Tone(500.0, 0.4, kLoopbackRate)};
  audio.PlayClipAtPoint(&blip, Vec3(0.0f, 0.0f, 1.0f));
  const double shot = test::Rms(Render(backend, 0.5), 2, 0, 4410, 4410);
  volumes.Set(Volumes::Channel::Effects, 0.25f);
  world.Frame(1.0f / 60.0f);
  audio.PlayClipAtPoint(&blip, Vec3(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(test::Rms(Render(backend, 0.5), 2, 0, 4410, 4410) / shot, 0.25, 0.03);
}

TEST(OpenAlLoopback, OneShotsArePlacedForTheListener) {
  std::string why;
  auto owned = Loopback(why);
  if (!owned) GTEST_SKIP() << "OpenAL cannot be opened here: " << why;
  OpenAlBackend& backend = *owned;
  Audio audio(std::move(owned));
  // A stereo clip: one-shots play its mono mix, which OpenAL can place.
  AudioClip blip{"blip", test::Tone(500.0, 0.1, kLoopbackRate, 2)};

  struct Case {
    const char* what;
    Vec3 listenerPosition;
    Vec3 listenerEuler;
    Vec3 soundAt;
    bool louderOnTheRight;
  };
  const Case cases[] = {
      {"to the right of a listener facing +z", Vec3(0.0f), Vec3(0.0f), Vec3(3.0f, 0.0f, 0.0f), true},
      {"to the left of a listener facing +z", Vec3(0.0f), Vec3(0.0f), Vec3(-3.0f, 0.0f, 0.0f), false},
      {"+x seen by a listener turned to face -z", Vec3(0.0f), Vec3(0.0f, 180.0f, 0.0f), Vec3(3.0f, 0.0f, 0.0f), false},
      {"+z seen by a listener turned to face +x", Vec3(0.0f), Vec3(0.0f, 90.0f, 0.0f), Vec3(0.0f, 0.0f, 3.0f), false},
      {"a listener moved past the sound", Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f), Vec3(7.0f, 0.0f, 0.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    audio.SetListenerPose(c.listenerPosition, FromEuler(c.listenerEuler));
    audio.PlayClipAtPoint(&blip, c.soundAt);
    const std::vector<int16_t> mix = Render(backend, 0.15);
    const double left = test::Rms(mix, 2, 0, 0, 4000);
    const double right = test::Rms(mix, 2, 1, 0, 4000);
    EXPECT_GT(left + right, 0.01);
    if (c.louderOnTheRight)
      EXPECT_GT(right, 1.5 * left) << left << " " << right;
    else
      EXPECT_GT(left, 1.5 * right) << left << " " << right;
    EXPECT_EQ(backend.ActiveOneShots(), 0u);
  }

  // Inverse distance from 1 unit: 20 units away is about 1/20 as loud.
  audio.SetListenerPose(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  audio.PlayClipAtPoint(&blip, Vec3(0.0f, 0.0f, 1.0f));
  const std::vector<int16_t> near = Render(backend, 0.15);
  audio.PlayClipAtPoint(&blip, Vec3(0.0f, 0.0f, 20.0f));
  const std::vector<int16_t> far = Render(backend, 0.15);
  const double ratio = test::Rms(far, 2, 0, 0, 4000) / test::Rms(near, 2, 0, 0, 4000);
  EXPECT_NEAR(ratio, 1.0 / 20.0, 0.02);

  // The mono mix takes both channels: a clip heard only on the right is half as loud, not silent.
  ClipSamples rightOnly = test::Tone(500.0, 0.1, kLoopbackRate, 2);
  for (size_t i = 0; i < rightOnly.pcm.size(); i += 2) rightOnly.pcm[i] = 0;
  AudioClip half{"half", std::move(rightOnly)};
  audio.PlayClipAtPoint(&half, Vec3(0.0f, 0.0f, 1.0f));
  const double halfRatio = test::Rms(Render(backend, 0.15), 2, 0, 0, 4000) / test::Rms(near, 2, 0, 0, 4000);
  EXPECT_NEAR(halfRatio, 0.5, 0.05);

  // A voice (an audio source) of a mono clip sounds at the listener, wherever it stands and looks.
  audio.SetListenerPose(Vec3(10.0f, 0.0f, 0.0f), FromEuler(Vec3(0.0f, 30.0f, 0.0f)));
  const VoiceId voice = backend.CreateVoice();
  backend.SetClip(voice, std::make_shared<const ClipSamples>(test::Tone(500.0, 0.1, kLoopbackRate)));
  backend.Play(voice);
  const std::vector<int16_t> centred = Render(backend, 0.15);
  const double left = test::Rms(centred, 2, 0, 0, 4000), right = test::Rms(centred, 2, 1, 0, 4000);
  EXPECT_GT(left, 0.01);
  EXPECT_NEAR(left / right, 1.0, 0.05);
  backend.DestroyVoice(voice);
}

TEST(OpenAlWaveFile, APlayedToneIsWrittenAtTheTimeItWasPlayed) {
  using Clock = std::chrono::steady_clock;
  AudioClip tone{"tone", test::Tone(1000.0, 0.2, kLoopbackRate)};
  double expectedOnset = 0.0;
  {
    World world;
    const auto opened = Clock::now();
    Audio& audio = world.AddSubsystem<Audio>(AudioOutput::Device);
    if (audio.IsSilent()) GTEST_SKIP() << "OpenAL's wave file writer could not be opened";
    auto* source = world.CreateObject("S")->AddComponent<AudioSource>();
    source->Clip = &tone;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    expectedOnset = std::chrono::duration<double>(Clock::now() - opened).count();
    source->Play();
    // Real time passes for the device: frames of the window loop, until the
    // tone is over (0.2 s; up to 2 s on a starved machine).
    for (int i = 0; i < 120 && (i < 24 || source->IsPlaying()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      world.Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);
  }  // closing the device finishes the file

  SF_INFO info{};
  SNDFILE* f = sf_open(kWaveDevice.wave.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  ASSERT_EQ(info.samplerate, kLoopbackRate);
  // The writer stores floats; read normalised floats and bring them to 16 bits.
  std::vector<float> floats(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_readf_float(f, floats.data(), info.frames);
  sf_close(f);
  std::vector<int16_t> written(floats.size());
  for (size_t i = 0; i < floats.size(); ++i)
    written[i] = static_cast<int16_t>(std::clamp(floats[i], -1.0f, 1.0f) * 32767.0f);

  const int64_t first = test::FirstLoudFrame(written, info.channels);
  const int64_t last = test::LastLoudFrame(written, info.channels);
  ASSERT_GE(first, 0) << "no tone in the written file";
  // The tone is there whole, and starts when it was played, give or take the
  // device's start-up and one mixing period.
  EXPECT_NEAR(static_cast<double>(last - first + 1) / kLoopbackRate, 0.2, 8.0 / kLoopbackRate);
  EXPECT_NEAR(static_cast<double>(first) / kLoopbackRate, expectedOnset, 0.06);
}

TEST(AudioDeviceFallback, NoDeviceMeansOneWarningAndTheNullBackend) {
  ::testing::internal::CaptureStderr();
  World world;
  Audio& audio = world.AddSubsystem<Audio>(AudioOutput::Device, "no such device");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(audio.IsSilent());
  EXPECT_EQ(audio.Backend().Name(), "null");
  size_t warnings = 0;
  for (size_t at = err.find("warning: audio"); at != std::string::npos; at = err.find("warning: audio", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << err;
  EXPECT_NE(err.find("no such device"), std::string::npos) << err;

  // The game goes on: the song runs on the null clock.
  AudioClip song{"song", test::Tone(220.0, 1.0, 8000)};
  auto* source = world.CreateObject("S")->AddComponent<AudioSource>();
  source->Clip = &song;
  source->Play();
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_EQ(source->Time(), 0.5);
}

}  // namespace
}  // namespace vx
