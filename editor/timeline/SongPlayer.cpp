/*
 * Drives one backend voice; while it is not playing, stoppedAt_ answers for the position. A play
 * with a length is ended by Advance, so that must keep being called.
 */
#include "editor/timeline/SongPlayer.h"

#include <algorithm>

namespace vx::editor {

SongPlayer::SongPlayer(AudioOutput output) : audio_(output), voice_(audio_.Backend().CreateVoice()) {}

SongPlayer::~SongPlayer() { audio_.Backend().DestroyVoice(voice_); }

void SongPlayer::SetSong(std::shared_ptr<const ClipSamples> song) {
  if (song == song_) return;
  // Before song_ changes, since Playing() and the stored position refer to the old song.
  Stop();
  song_ = std::move(song);
  if (song_) audio_.Backend().SetClip(voice_, song_);
}

void SongPlayer::Play(double seconds, std::optional<double> length) {
  if (!song_ || song_->Frames() == 0) return;
  AudioBackend& backend = audio_.Backend();
  backend.Pause(voice_);
  // At most one sample short of the end, so a start past it still has something to play.
  const double from = std::clamp(seconds, 0.0, std::max(0.0, song_->Length() - 1.0 / song_->sampleRate));
  backend.SetTime(voice_, from);
  backend.Play(voice_);
  until_ = length ? std::optional<double>(from + *length) : std::nullopt;
  stoppedAt_ = from;
}

void SongPlayer::Stop() {
  if (Playing()) stoppedAt_ = audio_.Backend().Time(voice_);
  audio_.Backend().Pause(voice_);
  until_.reset();
}

bool SongPlayer::Playing() { return song_ && audio_.Backend().IsPlaying(voice_); }

double SongPlayer::Time() { return Playing() ? audio_.Backend().Time(voice_) : stoppedAt_; }

void SongPlayer::Advance(double seconds) {
  const bool wasPlaying = Playing();
  const double before = wasPlaying ? audio_.Backend().Time(voice_) : stoppedAt_;
  audio_.Backend().Advance(seconds);
  if (wasPlaying && !Playing()) stoppedAt_ = song_ ? song_->Length() : before;  // ran to the end
  if (until_ && Playing() && audio_.Backend().Time(voice_) >= *until_) {
    // The voice may have overshot: Play(2.0, 0.5) reports 2.5 even when this step took it to 2.51.
    stoppedAt_ = *until_;
    audio_.Backend().Pause(voice_);
    until_.reset();
  }
}

}  // namespace vx::editor
