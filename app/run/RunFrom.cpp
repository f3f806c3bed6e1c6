/*
 * Supplies the two hooks that let a headless run begin at a later moment of the song. The prepare
 * hook works on the plan, before there is a world: it adds the autoplay's taps and turns the guide
 * markers' autoplay on. The start hook then steps the loaded world to the moment, turns autoplay
 * off and returns the line's state for the report. Unusable taps end with status 2, a moment not
 * reached with status 1.
 */
#include "app/run/RunFrom.h"

#include "app/run/InputScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/FieldOverride.h"
#include "game/Basic/Autoplay.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace vx::app {

namespace {

using VornexTemplate::Basic::MainLine;

// Past the moment asked for by this much without reaching it, the run never will.
constexpr double kGraceSeconds = 30.0;

nlohmann::json Vector(const Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

RunStart MakeRunStart() {
  RunStart start;
  start.prepare = [](InputScript& script, std::vector<FieldOverride>& overrides, const std::filesystem::path& content) {
    const std::filesystem::path taps = content / VornexTemplate::Basic::kAutoplayScript;
    try {
      script.Append(InputScript::FromFile(taps));
    } catch (const std::exception& e) {
      throw RunError(2, fmt::format("--from needs the autoplay's taps: {}", e.what()));
    }
    overrides.push_back(ParseFieldOverride("GuideTap.AutoPlay=true"));
  };
  start.start = [](World& world, double seconds, float frameSeconds) {
    // At 60 steps a second, --from 10 may take (10 + 30) * 60 = 2400 frames; without a bound, a
    // song that stops short would loop for good.
    const auto most = static_cast<uint64_t>(std::ceil((seconds + kGraceSeconds) / frameSeconds));
    try {
      for (uint64_t frame = 0; !VornexTemplate::Basic::ReachedSongMoment(world, seconds); ++frame) {
        if (frame >= most) throw std::runtime_error("the run never reached that moment of its song");
        world.Frame(frameSeconds);
      }
    } catch (const std::runtime_error& e) {
      throw RunError(1, fmt::format("--from {}: {}", seconds, e.what()));
    }
    // Turned off before the run's own frames begin, so later turns come from the options' input.
    VornexTemplate::Basic::SetAutoplay(world, false);
    const MainLine& line = *world.FindFirst<MainLine>();
    return nlohmann::json{{"seconds", line.start_audio.Get()->Time()},
                          {"frame", world.Time().frameCount},
                          {"position", Vector(line.GetTransform().Position())},
                          {"heading", Vector(line.mainObjects.Forward)},
                          {"speed", line.mainObjects.Speed},
                          {"gravity", Vector(line.mainObjects.Gravity)}};
  };
  return start;
}

}  // namespace vx::app
