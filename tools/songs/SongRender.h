// Renders a score to mono samples with a few small synthesised instruments.
#pragma once

#include "SongScore.h"

#include <vector>

namespace vx::songs {

// The whole song, peak-normalised to 0.9, at score.sampleRate.
std::vector<float> RenderSong(const SongScore& score);

}  // namespace vx::songs
