#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"

namespace vx {

class Audio;

// Plays a clip on its scene object without 3D placement: songs, previews,
// interface sounds. Fields may be changed at any time; a new Clip stops the
// source and rewinds it, Loop and Volume apply as they are. An object kept
// across scene loads keeps its source playing through the load. Needs the
// Audio subsystem in the world; without it the source is mute and reads 0.
class AudioSource : public Component {
  VX_COMPONENT(AudioSource)
 public:
  Weak<AudioClip> Clip;       // none plays nothing
  bool PlayOnCreate = false;  // play when created, and again each time it is re-enabled
  bool Loop = false;          // wrap to the start at the clip's end instead of stopping
  float Volume = 1.0f;        // gain, 0 (silent) and up

  AudioSource() = default;
  AudioSource(const AudioSource& other) = default;
  ~AudioSource() override;

  // Plays from the current position (the start, a paused position or one set
  // by SetTime); does nothing while already playing.
  void Play();
  // Stops where it is; Play resumes from there.
  void Pause();
  // Stops and rewinds to 0.
  void Stop();
  bool IsPlaying();
  // Seconds into the clip. Reads 0 after the clip ran to its end.
  double Time();
  // Moves to the sample nearest `seconds`; while paused or stopped the
  // position holds until Play. A position outside the clip logs one error
  // naming the source and is clamped into it.
  void SetTime(double seconds);

  void OnEnable() override;
  void OnDisable() override;
  void LateTick() override;

 private:
  struct Runtime {
    VoiceId voice = 0;     // the backend voice, made on first use
    Weak<AudioClip> clip;  // the clip the voice holds
    bool loop = false;     // as last given to the voice
    float volume = 1.0f;   // as last given to the voice: Volume times the music volume
  };
  // The voice, brought up to date with the fields; 0 without an Audio subsystem.
  VoiceId Synced();
  AudioBackend* Backend() const;

  NotCopied<Runtime> runtime_;
};

}  // namespace vx
