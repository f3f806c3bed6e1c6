#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceSlots.h"

#include <map>
#include <string>
#include <vector>

namespace vx {

// Sound through OpenAL Soft: a playback device (the window player), or a
// loopback device that mixes only when asked (tests, measurements). One
// instance at a time per process: OpenAL has one current context.
//
// Clips become AL buffers on first use, cached per clip and deleted once the
// clip and every voice playing it are gone. Voices are AL sources placed at the
// listener (no distance or direction); one-shots are sources placed in the
// world with inverse-distance attenuation (reference 1 unit, clamped at 500)
// and play a mono mix of their clip, since OpenAL places only mono sounds.
// Engine coordinates are left-handed and OpenAL's right-handed: z is mirrored.
class OpenAlBackend final : public AudioBackend {
 public:
  // The named playback device (empty: the system default), or null with the
  // reason in `error` when none opens.
  static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& deviceName, std::string& error);
  // A stereo 16-bit loopback device at `sampleRate`; mixes only in Render.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, std::string& error);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  // Loopback only: mixes the next `frames` stereo frames into `out` (2 * frames values).
  void Render(int16_t* out, int frames);
  int DeviceSampleRate() const { return deviceRate_; }
  const std::string& DeviceName() const { return deviceName_; }

  std::string_view Name() const override { return "openal"; }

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
  size_t ActiveOneShots() override;
  void SetListenerPose(const Vec3& position, const Quat& rotation) override;

  void Advance(double seconds) override;

 private:
  struct Device;  // the ALC device and context, kept out of this header so only the .cpp sees AL
  explicit OpenAlBackend(std::unique_ptr<Device> device);

  struct Voice {
    uint32_t source = 0;                      // AL source name
    std::shared_ptr<const ClipSamples> clip;  // attached as the source's buffer
    int64_t heldFrame = 0;                    // position to start from while stopped
    bool looping = false;
    // Where the attached buffer starts in the clip: the browser's OpenAL
    // starts every play at 0 whatever offset was set, so there a play from a
    // later frame attaches a buffer of the clip's rest (restBuffer, owned).
    int64_t baseFrame = 0;
    uint32_t restBuffer = 0;
  };
  struct OneShot {
    uint32_t source;
    std::shared_ptr<const ClipSamples> clip;  // keeps the buffer alive while it plays
  };
  struct CachedBuffer {
    std::weak_ptr<const ClipSamples> clip;  // the cache entry is stale once this expires
    uint32_t buffer = 0;
  };

  Voice* Find(VoiceId voice) { return voices_.Find(voice); }
  int SourceState(uint32_t source) const;
  // The AL buffer for a clip as it is, or mixed to mono; 0 if it cannot be made.
  uint32_t BufferFor(const std::shared_ptr<const ClipSamples>& clip, bool mono);
  void DeleteStaleBuffers();
  // Plays from `frame` through a buffer of the clip's rest, where offsets are not applied on play.
  void PlayRestFrom(Voice& v, int64_t frame);
  void DropRestBuffer(Voice& v);
  uint32_t TakeOneShotSource();

  std::unique_ptr<Device> device_;
  int deviceRate_ = 0;
  std::string deviceName_;
  VoiceSlots<Voice> voices_;
  std::vector<OneShot> oneShots_;
  std::vector<uint32_t> spareSources_;  // finished one-shot sources, for reuse
  std::map<const ClipSamples*, CachedBuffer> buffers_;
  std::map<const ClipSamples*, CachedBuffer> monoBuffers_;
};

}  // namespace vx
