// Costs of the audio module on the frame loop and at level load.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

vx::ClipSamples Tone(double seconds, int rate) {
  vx::ClipSamples s;
  s.sampleRate = rate;
  s.pcm.resize(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.pcm.size(); ++i)
    s.pcm[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate));
  return s;
}

// A frame of a world whose only work is N playing sources on the null backend.
void BM_FrameWithPlayingSources(benchmark::State& state) {
  vx::World world;
  world.AddSubsystem<vx::Audio>();
  vx::AudioClip clip("loop", Tone(2.0, 8000));
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* s = world.CreateObject("S")->AddComponent<vx::AudioSource>();
    s->Clip = &clip;
    s->Loop = true;
    s->Play();
  }
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(0)->Arg(1)->Arg(64)->Arg(512);

// Reading the song position, as game code does every frame, through OpenAL.
void BM_SongTimeOnOpenAl(benchmark::State& state) {
  std::string why;
  auto backend = vx::OpenAlBackend::OpenLoopback(44100, why);
  if (!backend) {
    state.SkipWithError(why.c_str());
    return;
  }
  vx::OpenAlBackend& openal = *backend;
  vx::World world;
  world.AddSubsystem<vx::Audio>(std::move(backend));
  vx::AudioClip clip("song", Tone(10.0, 44100));
  auto* s = world.CreateObject("S")->AddComponent<vx::AudioSource>();
  s->Clip = &clip;
  s->Play();
  std::vector<int16_t> mix(2 * 1024);
  openal.Render(mix.data(), 1024);
  for (auto _ : state) benchmark::DoNotOptimize(s->Time());
}
BENCHMARK(BM_SongTimeOnOpenAl);

// Decoding a whole demo song (3 minutes of mono OGG Vorbis at 22 kHz) at load.
void BM_LoadDemoSong(benchmark::State& state) {
  for (auto _ : state) {
    auto clip = vx::AudioClip::Load("song", VX_SOURCE_DIR "/content/songs/neon-steps.ogg");
    if (clip->Length() == 0.0) state.SkipWithError("the demo song did not load");
    benchmark::DoNotOptimize(clip.get());
  }
}
BENCHMARK(BM_LoadDemoSong)->Unit(benchmark::kMillisecond);

}  // namespace
