#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace vx {

// A voice is one playable sound: what an AudioSource drives. 0 is no voice.
using VoiceId = uint32_t;

// What the Audio subsystem asks of a sound output. Both backends (OpenAL and
// the null one) give voices the same behaviour, which the tests hold them to:
//   - Play starts from the voice's current position; on a playing voice it does nothing.
//   - Pause keeps the position; Stop rewinds to 0.
//   - SetTime snaps to the nearest sample frame of the clip and, on a voice
//     that is not playing, holds until Play.
//   - A voice that reaches the end of its clip without looping stops and reads 0.
//   - Setting a clip stops the voice and rewinds it.
// Voices play without 3D placement (songs, interface sounds); one-shots are
// placed in the world relative to the listener.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;

  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  virtual void SetClip(VoiceId voice, std::shared_ptr<const ClipSamples> clip) = 0;
  virtual void Play(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) = 0;
  // Seconds into the clip.
  virtual double Time(VoiceId voice) = 0;
  // `seconds` lies in [0, clip length); the caller clamps.
  virtual void SetTime(VoiceId voice, double seconds) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;

  // Fire and forget; the voice is reclaimed when the clip ends.
  virtual void PlayOneShot(std::shared_ptr<const ClipSamples> clip, const Vec3& position, float volume) = 0;
  virtual size_t ActiveOneShots() = 0;
  // Engine coordinates (y up, +z forward, left-handed).
  virtual void SetListenerPose(const Vec3& position, const Quat& rotation) = 0;

  // Once a frame, with the frame's real (unscaled) duration: the null backend
  // advances its clock by it; the OpenAL one, playing on the device's clock,
  // only reclaims finished one-shots.
  virtual void Advance(double seconds) = 0;
};

// The sample frame nearest `seconds`, kept inside the clip.
int64_t FrameAt(const ClipSamples& clip, double seconds);

}  // namespace vx
