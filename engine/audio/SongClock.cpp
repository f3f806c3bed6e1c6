#include "engine/audio/SongClock.h"

#include <algorithm>
#include <cmath>

namespace vx {

double SongClock::Step(double wallDelta, bool songPlaying, double songTime) {
  wallDelta = std::max(wallDelta, 0.0);
  if (!songPlaying) {
    locked_ = false;
    return std::min(wallDelta, kMaxDelta);
  }
  song_ += wallDelta;
  const double heard = songTime - offset_;
  if (!locked_ || std::abs(heard - song_) > kRelock) {
    // The game stands where the song was started or moved to; the offset is
    // then steered out like any other error, unseen.
    locked_ = true;
    song_ = heard;
    game_ = songTime;
    return std::min(wallDelta, kMaxDelta);
  }
  song_ += kSmoothing * (heard - song_);
  const double wanted = song_ - game_;
  // Small errors are steered out unseen; a game far behind (after a stall) is
  // better back in step within a few frames than slightly off for seconds.
  const double most = wanted - wallDelta > kCatchUp ? kMaxDelta : std::min(wallDelta * (1.0 + kSlew), kMaxDelta);
  const double least = std::min(wallDelta * (1.0 - kSlew), most);
  const double delta = std::clamp(wanted, least, most);
  game_ += delta;
  return delta;
}

}  // namespace vx
