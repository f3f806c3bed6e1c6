// audio_song_drift: plays a song through OpenAL Soft's wave-file device in
// real time under a window-player-like frame loop (60 fps with jitter and a
// stall every 20 s) and reports how far game time and the song's reported
// position walk apart, with and without SongClock, and with SongClock as the
// game takes it: in fixed steps (StepClock), the state shown being the last step.
//   audio_song_drift [SONG.ogg] [SECONDS, default 180] [STALL EVERY SECONDS, default 20; 0 for none]
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SongClock.h"
#include "engine/core/StepClock.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  const fs::path song = argc > 1 ? fs::path(argv[1]) : fs::path(VX_SOURCE_DIR) / "content/songs/glass-canyon.ogg";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 180.0;
  const double stallEvery = argc > 3 ? std::atof(argv[3]) : 20.0;
  const fs::path dir = fs::temp_directory_path();
  const fs::path conf = dir / fmt::format("vx-drift-{}.conf", getpid());
  const fs::path wave = dir / fmt::format("vx-drift-{}.wav", getpid());
  std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wave.string() << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);

  auto clip = vx::AudioClip::Load("song", song);
  if (clip->Length() < seconds + 1.0) {
    fmt::print(stderr, "{} is {:.1f} s long; it must outlast the {:.0f} s run\n", song.string(), clip->Length(),
               seconds);
    return 1;
  }
  double rawStart = 0, rawEnd = 0, fixedStart = 0, fixedEnd = 0, stepStart = 0, stepEnd = 0;
  int startFrames = 0, endFrames = 0;
  double worstFixed = 0.0;
  {
    vx::World world;
    vx::Audio& audio = world.AddSubsystem<vx::Audio>(vx::AudioOutput::Device);
    if (audio.IsSilent()) return 1;
    auto* source = world.CreateObject("Song")->AddComponent<vx::AudioSource>();
    source->Clip = clip.get();

    std::mt19937 rng(11);
    std::uniform_int_distribution<int> jitterUs(0, 4000);
    vx::SongClock songClock;
    vx::StepClock steps;
    double raw = 0.0, fixed = 0.0;  // the game's song position, per way of keeping time
    double stepOrigin = 0.0;        // the song position of game time 0 in steps
    bool started = false;
    auto last = Clock::now();
    auto nextFrame = last;
    double sinceStall = 0.0, wall = 0.0;
    while (wall < seconds) {
      nextFrame += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(nextFrame + std::chrono::microseconds(jitterUs(rng)));
      if (stallEvery > 0.0 && sinceStall >= stallEvery) {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        nextFrame = Clock::now();
        sinceStall = 0.0;
      }
      const auto now = Clock::now();
      const double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      const bool playing = source->IsPlaying();
      const double songTime = source->Time();
      const double fixedDelta = songClock.Step(dt, playing, songTime);
      const uint64_t due = steps.Advance(fixedDelta);
      for (uint64_t i = 0; i < due; ++i) {
        world.Frame(steps.StepSeconds());
        steps.Stepped();
      }
      if (playing) {
        if (!started) {
          fixed = songClock.GameSongTime() - fixedDelta;
          stepOrigin = fixed - (steps.Reached() - fixedDelta);
        }
        started = true;
        const double stepOffset = songTime - (stepOrigin + steps.SteppedTime());
        raw += std::min(dt, vx::SongClock::kMaxDelta);
        fixed += fixedDelta;
        wall += dt;
        sinceStall += dt;
        const double rawOffset = songTime - raw, fixedOffset = songTime - fixed;
        if (wall > 2.0 && wall <= 3.0) {
          rawStart += rawOffset, fixedStart += fixedOffset, stepStart += stepOffset, ++startFrames;
        } else if (wall > seconds - 1.0) {
          rawEnd += rawOffset, fixedEnd += fixedOffset, stepEnd += stepOffset, ++endFrames;
        }
        // Off the start offset more than half a second after any stall: what a player could feel.
        if (wall > 3.0 && sinceStall > 0.5)
          worstFixed = std::max(worstFixed, std::abs(fixedOffset - fixedStart / startFrames));
      }
      if (!source->IsPlaying() && world.Time().frameCount >= 1 && !started) source->Play();
    }
  }
  fs::remove(conf);
  fs::remove(wave);
  const double rawDrift = rawEnd / endFrames - rawStart / startFrames;
  const double fixedDrift = fixedEnd / endFrames - fixedStart / startFrames;
  const double stepDrift = stepEnd / endFrames - stepStart / startFrames;
  fmt::print("{:.0f} s of {} on OpenAL's wave device, 60 fps with 0-4 ms jitter, {}:\n", seconds,
             song.filename().string(),
             stallEvery > 0.0 ? fmt::format("a 350 ms stall every {:.0f} s", stallEvery) : "no stalls");
  fmt::print("  drift of the song from game time, wall clock capped at {:.0f} ms a frame: {:+.1f} ms\n",
             vx::SongClock::kMaxDelta * 1000.0, rawDrift * 1000.0);
  fmt::print(
      "  drift with SongClock: {:+.2f} ms (worst single reading, 0.5 s or more after a stall: {:.1f} ms off the start "
      "offset)\n",
      fixedDrift * 1000.0, worstFixed * 1000.0);
  fmt::print(
      "  drift with SongClock in fixed steps of {:.1f} ms: {:+.2f} ms (the last step shown: {:.1f} ms behind on "
      "average)\n",
      1000.0 / vx::StepClock::kStepsPerSecond, stepDrift * 1000.0,
      (stepEnd / endFrames - fixedEnd / endFrames) * 1000.0);
  return 0;
}
