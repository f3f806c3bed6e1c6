/*
 * Plays clips through OpenAL, on a real device or on a loopback one that renders into memory.
 * Voices and one-shots each drive an OpenAL source, and both draw on caches that upload a clip
 * once and share the buffer. A voice's position lives in its source while playing or paused, and
 * in heldFrame while stopped. Where a play loses its offset, the rest of the clip is uploaded as a
 * buffer of its own and baseFrame records where it begins. Advance takes back finished one-shots
 * and then frees the buffers of clips that are gone.
 */
#include "engine/audio/OpenAlBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
// Loopback devices (rendering the mix into memory, for tests) are an OpenAL
// Soft extension; the browser's OpenAL over WebAudio has no extension header.
#if __has_include(<AL/alext.h>)
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#endif

#include <algorithm>

namespace vx {

namespace {
// Emscripten's OpenAL (over WebAudio) restarts a source at 0 on every
// alSourcePlay, the offset a pause left or AL_SAMPLE_OFFSET set lost (its
// scheduler clamps the start to now and drops the offset): there a play
// from a later frame plays a buffer of the clip's rest instead.
#if defined(__EMSCRIPTEN__)
constexpr bool kOffsetAppliesOnPlay = false;
#else
// Here a source starts at the AL_SAMPLE_OFFSET set on it, so PlayRestFrom is not reached and
// baseFrame stays 0.
constexpr bool kOffsetAppliesOnPlay = true;
#endif
}  // namespace

// Owns the device and its context. Either may still be null, so a half-finished open cleans up by
// dropping this object. The context goes before the device, since OpenAL will not close a device
// that still has contexts.
struct OpenAlBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;

  ~Device() {
    if (context) {
      // A context cannot be destroyed while current; one that belongs to someone else is left
      // current.
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

namespace {

// OpenAL spends most of its sanity checks on AL errors; this turns one into a
// log line naming what was being done.
bool Check(std::string_view what) {
  // Reading the error also clears it, and OpenAL keeps the first one until it is read. An error
  // left behind by an earlier call would be blamed on `what`, which is why calls that go unchecked
  // are often followed by a bare alGetError.
  const ALenum e = alGetError();
  if (e == AL_NO_ERROR) return true;
  const char* text = alGetString(e);
  LogError("OpenAL: {} failed: {}", what, text ? text : "unknown error");
  return false;
}

// Engine space is left-handed, OpenAL's right-handed; both have y up and x right.
void ToAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& deviceName, std::string& error) {
  auto d = std::make_unique<Device>();
  // A null name asks OpenAL for its default device.
  d->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!d->device) {
    error = deviceName.empty() ? "no audio device could be opened"
                               : fmt::format("audio device \"{}\" could not be opened", deviceName);
    return nullptr;
  }
  d->context = alcCreateContext(d->device, nullptr);
  if (!d->context || !alcMakeContextCurrent(d->context)) {
    error = "the audio device refused a playback context";
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(d)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string& error) {
#if !defined(ALC_SOFT_loopback)
  (void)sampleRate;
  error = "this OpenAL has no loopback devices (ALC_SOFT_loopback)";
  return nullptr;
#else
  // Asked with a null device because the extension is needed before a device can be opened.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "this OpenAL has no loopback devices (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto d = std::make_unique<Device>();
  d->loopback = true;
  d->device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!d->device) {
    error = "the OpenAL loopback device could not be opened";
    return nullptr;
  }
  // Plain stereo panning, no HRTF: tests read channel levels directly.
  const ALCint attributes[] = {ALC_FREQUENCY,
                               sampleRate,
                               ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  if (!alcIsRenderFormatSupportedSOFT(d->device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    error = fmt::format("the OpenAL loopback device cannot render 16-bit stereo at {} Hz", sampleRate);
    return nullptr;
  }
  d->context = alcCreateContext(d->device, attributes);
  if (!d->context || !alcMakeContextCurrent(d->context)) {
    error = "the OpenAL loopback device refused a context";
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(d)));
#endif
}

// Needs the device's context to be current already, as both open functions leave it, because the
// distance model is set on the current context.
OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {
  ALCint rate = 0;
  alcGetIntegerv(device_->device, ALC_FREQUENCY, 1, &rate);
  deviceRate_ = rate;
  if (const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
  // Only one-shots feel this, as voices have a rolloff of 0. With their reference distance of 1
  // and the default rolloff, a one-shot 4 units away plays at 1/4 gain; nearer than 1 it gets no
  // louder.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alGetError();
}

OpenAlBackend::~OpenAlBackend() {
  // Sources go before the cached buffers, because OpenAL refuses to delete a buffer that a source
  // still uses. The context is still there, since the device_ member is destroyed after this body.
  voices_.ForEach([](Voice& v) { alDeleteSources(1, &v.source); });
  for (const OneShot& s : oneShots_) alDeleteSources(1, &s.source);
  for (ALuint s : spareSources_) alDeleteSources(1, &s);
  for (auto* cache : {&buffers_, &monoBuffers_})
    for (auto& [key, entry] : *cache) alDeleteBuffers(1, &entry.buffer);
  alGetError();
}

void OpenAlBackend::Render(int16_t* out, int frames) {
  if (!device_->loopback) {
    LogError("OpenAL: Render is only for loopback devices");
    return;
  }
#if defined(ALC_SOFT_loopback)
  // `out` needs room for 2 * frames values, as the loopback context renders 16-bit stereo.
  alcRenderSamplesSOFT(device_->device, out, frames);
#else
  (void)out;
  (void)frames;
#endif
}

int OpenAlBackend::SourceState(uint32_t source) const {
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

// Returns the clip's OpenAL buffer, uploading it on first use, or 0 when that fails. The key is
// the clip's address and the entry holds only a weak reference, so the cache does not keep clips
// alive. Mono mixes have a cache of their own, so one stereo clip can serve as both a voice and a
// one-shot.
uint32_t OpenAlBackend::BufferFor(const std::shared_ptr<const ClipSamples>& clip, bool mono) {
  auto& cache = mono ? monoBuffers_ : buffers_;
  auto it = cache.find(clip.get());
  if (it != cache.end()) {
    if (!it->second.clip.expired()) return it->second.buffer;
    // A new clip at a freed clip's address: the old buffer is unused by now.
    alDeleteBuffers(1, &it->second.buffer);
    cache.erase(it);
  }

  std::vector<int16_t> mixed;
  const int16_t* data = clip->pcm.data();
  int channels = clip->channels;
  // OpenAL places only mono buffers in space; a stereo one would ignore the one-shot's position.
  if (mono && channels == 2) {
    mixed.resize(static_cast<size_t>(clip->Frames()));
    // The sum is worked out as int, so two samples of 30000 average to 30000 instead of
    // overflowing 16 bits.
    for (size_t f = 0; f < mixed.size(); ++f)
      mixed[f] = static_cast<int16_t>((clip->pcm[2 * f] + clip->pcm[2 * f + 1]) / 2);
    data = mixed.data();
    channels = 1;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!Check("creating a sound buffer")) return 0;
  // The size is in bytes: 1000 stereo frames are 4000. OpenAL copies the data, so `mixed` may go
  // out of scope afterwards.
  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data,
               static_cast<ALsizei>(clip->Frames() * channels * static_cast<int64_t>(sizeof(int16_t))),
               clip->sampleRate);
  if (!Check("uploading a clip")) {
    alDeleteBuffers(1, &buffer);
    alGetError();
    return 0;
  }
  cache[clip.get()] = {clip, buffer};
  return buffer;
}

// An expired clip is held by no voice and no one-shot, so its buffer is attached to no source.
// This relies on each of them detaching the buffer before letting go of the clip.
void OpenAlBackend::DeleteStaleBuffers() {
  for (auto* cache : {&buffers_, &monoBuffers_}) {
    for (auto it = cache->begin(); it != cache->end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = cache->erase(it);
      } else {
        ++it;
      }
    }
  }
}

VoiceId OpenAlBackend::CreateVoice() {
  ALuint source = 0;
  alGenSources(1, &source);
  if (!Check("creating a sound source")) return 0;
  // Voices sound at the listener, whatever its pose.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  Voice v;
  v.source = source;
  return voices_.Add(std::move(v));
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return;
  // The source goes first, which releases the rest buffer it may be using.
  alDeleteSources(1, &v->source);
  alGetError();
  DropRestBuffer(*v);
  voices_.Remove(voice);
}

void OpenAlBackend::SetClip(VoiceId voice, std::shared_ptr<const ClipSamples> clip) {
  Voice* v = Find(voice);
  if (!v) return;
  // OpenAL accepts a new buffer only on a source that is neither playing nor paused.
  alSourceStop(v->source);
  alSourceRewind(v->source);
  const ALuint buffer = clip && clip->Frames() > 0 ? BufferFor(clip, false) : 0;
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  Check("attaching a clip to a source");
  // Only now is the old rest buffer detached and free to be deleted.
  DropRestBuffer(*v);
  // Without a buffer the voice counts as having no clip: Play does nothing and Time reads 0. This
  // covers a null clip, an empty one and a failed upload.
  v->clip = buffer ? std::move(clip) : nullptr;
  v->heldFrame = 0;
}

// The caller must have detached the rest buffer from the source. baseFrame is reset with it, since
// it only has a meaning for that buffer.
void OpenAlBackend::DropRestBuffer(Voice& v) {
  v.baseFrame = 0;
  if (v.restBuffer == 0) return;
  alDeleteBuffers(1, &v.restBuffer);
  alGetError();
  v.restBuffer = 0;
}

// Starts the voice at `frame` by giving the source a buffer that begins there. In a clip of 1000
// frames, starting at 400 uploads the last 600 and sets baseFrame to 400, so a source offset of
// 100 reads as frame 500. At frame 0, on a looping voice or when the upload fails, the whole clip
// plays from its start and baseFrame stays 0, which keeps Time right.
void OpenAlBackend::PlayRestFrom(Voice& v, int64_t frame) {
  const ClipSamples& clip = *v.clip;
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  DropRestBuffer(v);
  // A looping source loops the whole clip: it starts at 0 (there is no rest to loop).
  ALuint buffer = BufferFor(v.clip, false);
  if (frame > 0 && frame < clip.Frames() && !v.looping) {
    ALuint rest = 0;
    alGenBuffers(1, &rest);
    // Samples are interleaved, so frame 400 of a stereo clip begins at value 800.
    const int16_t* from = clip.pcm.data() + frame * clip.channels;
    alBufferData(rest, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, from,
                 static_cast<ALsizei>((clip.Frames() - frame) * clip.channels * static_cast<int64_t>(sizeof(int16_t))),
                 clip.sampleRate);
    if (Check("uploading the rest of a clip")) {
      buffer = rest;
      v.restBuffer = rest;
      v.baseFrame = frame;
    } else {
      alDeleteBuffers(1, &rest);
      alGetError();
    }
  }
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcePlay(v.source);
  v.heldFrame = 0;
  Check("starting a source");
}

void OpenAlBackend::Play(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->clip) return;
  const int state = SourceState(v->source);
  if (state == AL_PLAYING) return;
  if (!kOffsetAppliesOnPlay) {
    ALint playedFrame = 0;
    if (state == AL_PAUSED) alGetSourcei(v->source, AL_SAMPLE_OFFSET, &playedFrame);
    // The source counts from the start of its own buffer, so a paused rest buffer needs baseFrame
    // added to give a place in the clip.
    const int64_t frame = state == AL_PAUSED ? v->baseFrame + playedFrame : v->heldFrame;
    // Frame 0 also takes this path while a rest buffer is attached, because the source needs the
    // whole clip back.
    if (frame > 0 || v->restBuffer != 0) {
      PlayRestFrom(*v, frame);
      return;
    }
  }
  if (state != AL_PAUSED) {
    // Stopped and initial sources take a pending offset that applies on play.
    alSourceRewind(v->source);
    alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(v->heldFrame));
  }
  alSourcePlay(v->source);
  // Used up by this start; left in place, a replay after the clip's end would begin there instead
  // of at 0.
  v->heldFrame = 0;
  Check("starting a source");
}

void OpenAlBackend::Pause(VoiceId voice) {
  Voice* v = Find(voice);
  if (v && SourceState(v->source) == AL_PLAYING) alSourcePause(v->source);
}

void OpenAlBackend::Stop(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return;
  alSourceStop(v->source);
  // Rewinding makes the source initial, the state in which Time reads heldFrame, so a later
  // SetTime can hold a position.
  alSourceRewind(v->source);
  v->heldFrame = 0;
}

bool OpenAlBackend::IsPlaying(VoiceId voice) {
  Voice* v = Find(voice);
  return v && SourceState(v->source) == AL_PLAYING;
}

double OpenAlBackend::Time(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->clip) return 0.0;
  const int state = SourceState(v->source);
  // A source that ran to its end reads as stopped at 0, like one stopped by hand.
  if (state == AL_STOPPED) return 0.0;
  if (state == AL_INITIAL) return static_cast<double>(v->heldFrame) / v->clip->sampleRate;
  ALint frame = 0;
  alGetSourcei(v->source, AL_SAMPLE_OFFSET, &frame);
  // At 44100 Hz, a baseFrame of 22050 and an offset of 22050 read as 1 second.
  return static_cast<double>(v->baseFrame + frame) / v->clip->sampleRate;
}

void OpenAlBackend::SetTime(VoiceId voice, double seconds) {
  Voice* v = Find(voice);
  if (!v || !v->clip) return;
  const int64_t frame = FrameAt(*v->clip, seconds);
  const int state = SourceState(v->source);
  if (!kOffsetAppliesOnPlay && state == AL_PLAYING) {
    PlayRestFrom(*v, frame);
    return;
  }
  if (!kOffsetAppliesOnPlay && state == AL_PAUSED) {
    // Held as a stopped source's position: the next play starts there.
    alSourceStop(v->source);
    alSourceRewind(v->source);
    v->heldFrame = frame;
    return;
  }
  // A source with a live position takes the new offset directly and stays playing or paused.
  if (state == AL_PLAYING || state == AL_PAUSED) {
    alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    Check("setting a source's position");
  } else {
    // A finished source is AL_STOPPED; rewinding makes it initial so that the
    // held position, not 0, is what it reads and starts from.
    alSourceRewind(v->source);
    v->heldFrame = frame;
  }
}

void OpenAlBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) {
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Kept beside the source's own flag because PlayRestFrom must know whether to start from the
    // whole clip.
    v->looping = loop;
  }
}

void OpenAlBackend::SetVolume(VoiceId voice, float volume) {
  // OpenAL rejects a negative gain and would keep the old one, so it is raised to silence.
  if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, std::max(volume, 0.0f));
}

// Reuses a finished one-shot's source before making a new one. A spare comes back with its last
// position and gain, so the caller must set both; the distance settings are the same for all and
// are made once. Returns 0 when OpenAL gives no more sources.
uint32_t OpenAlBackend::TakeOneShotSource() {
  if (!spareSources_.empty()) {
    const ALuint s = spareSources_.back();
    spareSources_.pop_back();
    return s;
  }
  ALuint source = 0;
  alGenSources(1, &source);
  if (!Check("creating a one-shot source")) return 0;
  alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
  alSourcef(source, AL_MAX_DISTANCE, 500.0f);
  return source;
}

void OpenAlBackend::PlayOneShot(std::shared_ptr<const ClipSamples> clip, const Vec3& position, float volume) {
  if (!clip || clip->Frames() == 0) return;
  const ALuint buffer = BufferFor(clip, true);
  if (!buffer) return;
  const ALuint source = TakeOneShotSource();
  if (!source) return;
  ALfloat p[3];
  ToAl(position, p);
  alSourcefv(source, AL_POSITION, p);
  alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcePlay(source);
  if (!Check("playing a one-shot")) {
    // Detached before it becomes a spare, so the source does not hold on to a buffer that is
    // deleted later.
    alSourcei(source, AL_BUFFER, 0);
    spareSources_.push_back(source);
    return;
  }
  // Holding the clip keeps its buffer from going stale while the sound plays.
  oneShots_.push_back({source, std::move(clip)});
}

size_t OpenAlBackend::ActiveOneShots() {
  size_t n = 0;
  // Finished one-shots stay listed until the next Advance, so they are left out by state.
  for (const OneShot& s : oneShots_) n += SourceState(s.source) != AL_STOPPED ? 1 : 0;
  return n;
}

void OpenAlBackend::SetListenerPose(const Vec3& position, const Quat& rotation) {
  ALfloat p[3];
  ToAl(position, p);
  ALfloat orientation[6];
  // OpenAL wants the forward vector followed by the up vector. An unrotated listener faces +z
  // here, which becomes -z, OpenAL's own default.
  ToAl(rotation * kForward, orientation);
  ToAl(rotation * kUp, orientation + 3);
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::Advance(double) {
  // Runs before DeleteStaleBuffers: a finished one-shot may hold the last reference to its clip,
  // and detaching and dropping it here lets the buffer go in the same call.
  std::erase_if(oneShots_, [this](OneShot& s) {
    if (SourceState(s.source) != AL_STOPPED) return false;
    alSourcei(s.source, AL_BUFFER, 0);
    spareSources_.push_back(s.source);
    return true;
  });
  DeleteStaleBuffers();
  alGetError();
}

}  // namespace vx
