/*
 * Switches the guide markers of a whole world to self-play and tells when the running level's song
 * has reached a given second.
 */
#include "game/Basic/Autoplay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Basic/GuideTap.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>

#include <stdexcept>

namespace VornexTemplate::Basic {

namespace {

// Depth first, so a marker is reached however deeply it is nested.
void SetAutoplayUnder(vx::SceneObject& object, bool on) {
  if (auto* guide = object.GetComponent<GuideTap>()) guide->AutoPlay = on;
  for (size_t i = 0; i < object.ChildCount(); ++i) SetAutoplayUnder(object.Child(i), on);
}

}  // namespace

void SetAutoplay(vx::World& world, bool on) {
  for (size_t i = 0; i < world.RootCount(); ++i) SetAutoplayUnder(world.Root(i), on);
  for (size_t i = 0; i < world.TemplateCount(); ++i) SetAutoplayUnder(world.Template(i), on);
}

bool ReachedSongMoment(const vx::World& world, double seconds) {
  const MainLine* line = world.FindFirst<MainLine>();
  if (!line) throw std::runtime_error("the scene has no line");
  vx::AudioSource* song = line->start_audio.Get();
  const double at = song ? song->Time() : 0.0;
  // Tested before the time, so a run that ended past the requested moment throws too.
  if (line->start && (line->Over || line->Win))
    throw std::runtime_error(
        fmt::format("playing itself, the level {} at {:.2f} s of its song", line->Win ? "was won" : "was lost", at));
  // The 1e-9 absorbs rounding: 1.9999999995 s counts as 2.0.
  return line->start && at + 1e-9 >= seconds;
}

}  // namespace VornexTemplate::Basic
