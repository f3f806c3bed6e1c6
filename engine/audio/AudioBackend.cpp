/*
 * Rounds a time to the nearest sample frame; an empty clip, a negative time or NaN gives 0.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace vx {

int64_t FrameAt(const ClipSamples& clip, double seconds) {
  const int64_t frames = clip.Frames();
  if (frames == 0 || !(seconds > 0.0)) return 0;
  const auto frame = static_cast<int64_t>(std::llround(seconds * clip.sampleRate));
  return std::min(frame, frames - 1);
}

}  // namespace vx
