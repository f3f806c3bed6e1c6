/*
 * Drives one backend voice from a component's public fields. Each playback call first goes through
 * Synced, which makes the voice if needed and sends only the fields that differ from what the
 * voice was last given. LateTick does the same, so edited fields reach the voice without a
 * playback call. The destructor gives the voice back.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/Volumes.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <cmath>

namespace vx {

VX_DEFINE_COMPONENT(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("Clip", &AudioSource::Clip)
      .Field("PlayOnCreate", &AudioSource::PlayOnCreate)
      .Field("Loop", &AudioSource::Loop)
      .Field("Volume", &AudioSource::Volume)
      .Operation("Play", &AudioSource::Play)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
  if (runtime_->voice == 0) return;
  if (AudioBackend* backend = Backend()) backend->DestroyVoice(runtime_->voice);
}

AudioBackend* AudioSource::Backend() const {
  Audio* audio = Object().GetWorld().Get<Audio>();
  return audio ? &audio->Backend() : nullptr;
}

VoiceId AudioSource::Synced() {
  AudioBackend* backend = Backend();
  if (!backend) return 0;
  Runtime& r = *runtime_;
  const Volumes* volumes = Object().GetWorld().Get<Volumes>();
  // A Volume of 0.5 at a music volume of 0.8 gives the voice 0.4; without a Volumes subsystem the
  // field counts alone.
  const float volume = Volume * (volumes ? volumes->Of(Volumes::Channel::Music) : 1.0f);
  if (r.voice == 0) {
    r.voice = backend->CreateVoice();
    // The stored id stays 0, so the next call tries again.
    if (r.voice == 0) return 0;
    backend->SetLoop(r.voice, Loop);
    backend->SetVolume(r.voice, volume);
    r.loop = Loop;
    r.volume = volume;
  }
  // Runs before the caller's own action, because SetClip stops and rewinds: a Play right after a
  // clip change starts the new clip from 0.
  if (!(r.clip == Clip)) {
    AudioClip* clip = Clip.Get();
    backend->SetClip(r.voice, clip ? clip->Samples() : nullptr);
    r.clip = Clip;
  }
  if (r.loop != Loop) {
    backend->SetLoop(r.voice, Loop);
    r.loop = Loop;
  }
  if (r.volume != volume) {
    backend->SetVolume(r.voice, volume);
    r.volume = volume;
  }
  return r.voice;
}

void AudioSource::Play() {
  // A nonzero voice means Synced found a backend, so the pointer needs no second test.
  if (VoiceId v = Synced()) Backend()->Play(v);
}

void AudioSource::Pause() {
  if (VoiceId v = Synced()) Backend()->Pause(v);
}

void AudioSource::Stop() {
  if (VoiceId v = Synced()) Backend()->Stop(v);
}

bool AudioSource::IsPlaying() {
  VoiceId v = Synced();
  return v && Backend()->IsPlaying(v);
}

double AudioSource::Time() {
  VoiceId v = Synced();
  return v ? Backend()->Time(v) : 0.0;
}

void AudioSource::SetTime(double seconds) {
  VoiceId v = Synced();
  AudioClip* clip = Clip.Get();
  // A silent clip (one that failed to load) has no positions; its load error said why.
  if (!v || !clip || clip->Frames() == 0) return;
  const double length = clip->Length();
  // Negated so that NaN, which fails both comparisons, is caught too.
  if (!(seconds >= 0.0 && seconds < length)) {
    LogError("audio source on \"{}\": position {} s is outside clip \"{}\" (0 to {} s); clamped", Object().Name(),
             seconds, clip->Name(), length);
    seconds = std::isnan(seconds) || seconds < 0.0 ? 0.0 : length;
  }
  Backend()->SetTime(v, seconds);
}

void AudioSource::OnEnable() {
  if (PlayOnCreate) Play();
}

void AudioSource::OnDisable() {
  // Only a live voice needs stopping; a source never used has none to make.
  if (runtime_->voice != 0) Stop();
}

void AudioSource::LateTick() { Synced(); }

}  // namespace vx
