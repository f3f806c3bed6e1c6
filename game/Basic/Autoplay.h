// A level playing itself: its guide markers turning the line, and whether
// its run has come to a moment of its song. Starting a run at a moment (the
// runner's --from, the editor's "Play from here") plays the level this way
// up to it, then hands the line over.
#pragma once

namespace vx {
class World;
}

namespace VornexTemplate::Basic {

// The taps that launch the platform and start an autoplay run, in the content folder.
inline constexpr const char* kAutoplayScript = "scripts/course-autoplay.json";

// Every guide marker of the world turns the line (or no longer does), those of its templates too.
void SetAutoplay(vx::World& world, bool on);

// Whether the world's run has started and its song has come to `seconds`.
// Throws std::runtime_error naming why it never will: no line, or the run
// won or lost (and when).
bool ReachedSongMoment(const vx::World& world, double seconds);

}  // namespace VornexTemplate::Basic
