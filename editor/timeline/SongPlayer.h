// The timeline's own sound: the level's song on a voice of the system's
// playback device (or the silent clock when there is none), apart from the
// editor's worlds, which are silent. Plays from a moment, for a while or to
// the end, and says where it is.
#pragma once

#include "engine/audio/Audio.h"

#include <memory>
#include <optional>

namespace vx::editor {

class SongPlayer {
 public:
  // `output`: the device for the window, the silent clock for tests.
  explicit SongPlayer(AudioOutput output);
  ~SongPlayer();
  SongPlayer(const SongPlayer&) = delete;
  SongPlayer& operator=(const SongPlayer&) = delete;

  // The song to play; null: none (stops).
  void SetSong(std::shared_ptr<const ClipSamples> song);
  // Plays from `seconds`: for `seconds` more when `length` is given (a beat
  // clicked), else to the song's end.
  void Play(double seconds, std::optional<double> length = std::nullopt);
  void Stop();
  bool Playing();
  // Where the song is; once it stopped, where it stopped.
  double Time();
  // Once a frame, with the frame's real duration: the silent clock moves by
  // it, and a play for a while ends when its time is up.
  void Advance(double seconds);

 private:
  Audio audio_;
  VoiceId voice_ = 0;
  std::shared_ptr<const ClipSamples> song_;
  std::optional<double> until_;  // a play for a while stops here
  double stoppedAt_ = 0;
};

}  // namespace vx::editor
