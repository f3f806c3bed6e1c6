#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceSlots.h"

#include <vector>

namespace vx {

// Plays nothing, on a virtual clock that moves only when Advance is called:
// headless runs, tests, and machines where no audio device opens. Time is
// counted in flicks (1/705,600,000 s), which divide every common frame
// rate and sample rate exactly, so after N frames of 1/60 s a voice reads
// exactly N/60 seconds, however long the run.
class NullAudioBackend final : public AudioBackend {
 public:
  static constexpr int64_t kFlicksPerSecond = 705'600'000;
  // Advance steps are whole multiples of this (1/705,600 s): 24, 25, 30, 50,
  // 60, 90, 120, 144 and 240 fps periods all lie on it.
  static constexpr int64_t kFrameGrid = 1000;

  std::string_view Name() const override { return "null"; }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, std::shared_ptr<const ClipSamples> clip) override;
  void Play(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) override;
  double Time(VoiceId voice) override;
  void SetTime(VoiceId voice, double seconds) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;

  void PlayOneShot(std::shared_ptr<const ClipSamples> clip, const Vec3& position, float volume) override;
  size_t ActiveOneShots() override { return oneShots_.size(); }
  void SetListenerPose(const Vec3&, const Quat&) override {}

  void Advance(double seconds) override;

 private:
  enum class State : uint8_t { Stopped, Playing, Paused };
  struct Voice {
    std::shared_ptr<const ClipSamples> clip;  // none when free or clipless
    int64_t position = 0;                     // flicks into the clip, < length while playing
    int64_t length = 0;                       // clip length in flicks
    State state = State::Stopped;
    bool loop = false;
  };
  struct OneShot {
    int64_t remaining;  // flicks left to play
  };

  Voice* Find(VoiceId voice) { return voices_.Find(voice); }
  static int64_t Flicks(double seconds);

  VoiceSlots<Voice> voices_;
  std::vector<OneShot> oneShots_;
};

}  // namespace vx
