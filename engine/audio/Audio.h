// engine/audio — sound for the game: clips decoded by libsndfile (OGG Vorbis,
// WAV, FLAC, MP3), AudioSource components that play them, one-shots placed in
// the world, and the listener. Output goes through OpenAL Soft, or through a
// null backend on a virtual clock (headless runs, tests, no device).
// Depends on engine/core, OpenAL Soft and libsndfile. It does not stream,
// apply effects or mix buses, and knows nothing of cameras: whoever owns the
// main camera sets the listener pose each frame.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Subsystem.h"

#include <functional>
#include <memory>
#include <string>

namespace vx {

enum class AudioOutput {
  Null,    // virtual clock, advanced by the frame loop; nothing is heard
  Device,  // the system's default (or a named) playback device through OpenAL
};

// The audio subsystem: owns the backend, advances it once a frame in the
// render-and-listener phase, and serves one-shots and the listener pose.
// Add it to the world before anything plays: world.AddSubsystem<vx::Audio>(...).
class Audio final : public Subsystem {
 public:
  // AudioOutput::Device falls back to the null backend, with one warning line
  // on stderr, when no device opens; the game then goes on silently.
  explicit Audio(AudioOutput output = AudioOutput::Null, const std::string& deviceName = {});
  // A backend made elsewhere (an OpenAL loopback device in tests and tools).
  explicit Audio(std::unique_ptr<AudioBackend> backend);
  ~Audio() override;

  AudioBackend& Backend() { return *backend_; }
  // Puts a layer between the sources and the backend (a replay's recorder or
  // player): `wrap` is given the backend and returns what stands in for it.
  // Only before anything plays: voices made earlier would be lost to it.
  void WrapBackend(const std::function<std::unique_ptr<AudioBackend>(std::unique_ptr<AudioBackend>)>& wrap);
  // True when the null backend plays: headless, or no device could be opened.
  bool IsSilent() const { return silent_; }

  // Plays `clip` once at a world position, placed in 3D for the listener,
  // scaled by the player's effects volume (Volumes) as of the last frame. A
  // null or empty clip does nothing.
  void PlayClipAtPoint(const AudioClip* clip, const Vec3& position, float volume = 1.0f);
  // The listener's pose in world space: set each frame from the main camera.
  void SetListenerPose(const Vec3& position, const Quat& rotation);

  // The null clock follows the frame's unscaled time: sound does not slow
  // down with the time scale on a real device either.
  void Present(World& world) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  bool silent_ = true;
  float effectsVolume_ = 1.0f;  // the world's Volumes effects volume, read each frame
};

}  // namespace vx
