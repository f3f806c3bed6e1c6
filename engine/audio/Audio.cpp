/*
 * Picks the backend that sound goes through and passes the game's calls on to it. Both
 * constructors and `WrapBackend` put a null backend in place of a missing one, so the other
 * methods use `backend_` unchecked. `Present` advances it and picks up the effects volume that
 * later one-shots are scaled by.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/Volumes.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <cstdio>

namespace vx {

Audio::Audio(AudioOutput output, const std::string& deviceName) {
  if (output == AudioOutput::Device) {
    std::string error;
    backend_ = OpenAlBackend::OpenDevice(deviceName, error);
    if (!backend_) fmt::print(stderr, "warning: audio: {}; the game goes on without sound\n", error);
  }
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  silent_ = backend_->Name() == "null";
}

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  silent_ = backend_->Name() == "null";
}

Audio::~Audio() = default;

// `wrap` takes ownership, so `backend_` is empty while it runs. `silent_` is worked out again
// because it follows the name of the outermost layer.
void Audio::WrapBackend(const std::function<std::unique_ptr<AudioBackend>(std::unique_ptr<AudioBackend>)>& wrap) {
  std::unique_ptr<AudioBackend> wrapped = wrap(std::move(backend_));
  backend_ = wrapped ? std::move(wrapped) : std::make_unique<NullAudioBackend>();
  silent_ = backend_->Name() == "null";
}

void Audio::PlayClipAtPoint(const AudioClip* clip, const Vec3& position, float volume) {
  if (clip) backend_->PlayOneShot(clip->Samples(), position, volume * effectsVolume_);
}

void Audio::SetListenerPose(const Vec3& position, const Quat& rotation) {
  backend_->SetListenerPose(position, rotation);
}

void Audio::Present(World& world) {
  backend_->Advance(world.Time().unscaledDeltaTime);
  // In a world without `Volumes` the last value stays, 1 at first.
  if (const Volumes* volumes = world.Get<Volumes>()) effectsVolume_ = volumes->Of(Volumes::Channel::Effects);
}

}  // namespace vx
