/*
 * Imitates playback without output, keeping positions and lengths as whole flicks so that repeated
 * steps add up without drift. Play, Pause and Stop only change a voice's state; time passes in
 * Advance alone. Calls on an unknown voice do nothing, or read as stopped at 0.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {
int64_t FlicksOfFrames(int64_t frames, int sampleRate) {
  // Exact for every rate that divides a flick second (8 kHz to 192 kHz, 44.1 kHz family).
  return static_cast<int64_t>(
      std::llround(static_cast<double>(frames) * NullAudioBackend::kFlicksPerSecond / sampleRate));
}
}  // namespace

int64_t NullAudioBackend::Flicks(double seconds) {
  // Negative times and NaN count as 0, so the clock cannot run backwards.
  return seconds > 0.0 ? static_cast<int64_t>(std::llround(seconds * kFlicksPerSecond)) : 0;
}

VoiceId NullAudioBackend::CreateVoice() { return voices_.Add(Voice{}); }

void NullAudioBackend::DestroyVoice(VoiceId voice) { voices_.Remove(voice); }

void NullAudioBackend::SetClip(VoiceId voice, std::shared_ptr<const ClipSamples> clip) {
  Voice* v = Find(voice);
  if (!v) return;
  // Read before the next line moves `clip` away.
  v->length = clip ? FlicksOfFrames(clip->Frames(), clip->sampleRate) : 0;
  v->clip = std::move(clip);
  v->state = State::Stopped;
  v->position = 0;
}

void NullAudioBackend::Play(VoiceId voice) {
  Voice* v = Find(voice);
  // A playing voice therefore has a length above 0, which the modulo in Advance relies on.
  if (!v || v->length == 0) return;
  v->state = State::Playing;
}

void NullAudioBackend::Pause(VoiceId voice) {
  Voice* v = Find(voice);
  // Pausing a stopped voice leaves it stopped.
  if (v && v->state == State::Playing) v->state = State::Paused;
}

void NullAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->state = State::Stopped;
    v->position = 0;
  }
}

bool NullAudioBackend::IsPlaying(VoiceId voice) {
  const Voice* v = Find(voice);
  return v && v->state == State::Playing;
}

double NullAudioBackend::Time(VoiceId voice) {
  const Voice* v = Find(voice);
  return v ? static_cast<double>(v->position) / kFlicksPerSecond : 0.0;
}

void NullAudioBackend::SetTime(VoiceId voice, double seconds) {
  Voice* v = Find(voice);
  if (!v || !v->clip) return;
  // Snaps to a whole frame: in a 1,000 Hz clip, 0.0126 s becomes frame 13 and reads back as 0.013.
  v->position = FlicksOfFrames(FrameAt(*v->clip, seconds), v->clip->sampleRate);
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

void NullAudioBackend::SetVolume(VoiceId, float) {}

void NullAudioBackend::PlayOneShot(std::shared_ptr<const ClipSamples> clip, const Vec3&, float) {
  if (!clip || clip->Frames() == 0) return;
  // Only the time left is kept, since position and volume have no effect here.
  oneShots_.push_back({FlicksOfFrames(clip->Frames(), clip->sampleRate)});
}

void NullAudioBackend::Advance(double seconds) {
  // Frame deltas arrive as floats (1.0f / 60 is 1/60 + 32 ns); rounding to the
  // grid of kFrameGrid flicks recovers the exact period of every common rate.
  const int64_t step = (Flicks(seconds) + kFrameGrid / 2) / kFrameGrid * kFrameGrid;
  // A delta under half a grid step rounds to 0 and moves nothing.
  if (step == 0) return;
  voices_.ForEach([step](Voice& v) {
    if (v.state != State::Playing) return;
    v.position += step;
    if (v.position < v.length) return;
    if (v.loop) {
      // Keeps the overshoot, even across several loops: length 100, position 90 and a step of 30
      // give 20.
      v.position %= v.length;
    } else {
      v.state = State::Stopped;
      v.position = 0;
    }
  });
  // One-shots have no pause or loop, so they count down on every step and go once nothing remains.
  for (OneShot& s : oneShots_) s.remaining -= step;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
}

}  // namespace vx
