#include "app/run/RunFrom.h"

#include "app/run/AutoplayPath.h"
#include "app/run/InputScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/FieldOverride.h"
#include "game/Basic/GuideTap.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace vx::app {

namespace {

using VornexTemplate::Basic::GuideTap;
using VornexTemplate::Basic::MainLine;

// Past the moment asked for by this much without reaching it, the run never will.
constexpr double kGraceSeconds = 30.0;

// The hand-over: no guide marker turns the line any more, those to be copied later neither.
void StopAutoplay(SceneObject& object) {
  if (auto* guide = object.GetComponent<GuideTap>()) guide->AutoPlay = false;
  for (size_t i = 0; i < object.ChildCount(); ++i) StopAutoplay(object.Child(i));
}

nlohmann::json Vector(const Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

RunStart MakeRunStart() {
  RunStart start;
  start.prepare = [](InputScript& script, std::vector<FieldOverride>& overrides, const std::filesystem::path& content) {
    const std::filesystem::path taps = content / kAutoplayScript;
    try {
      script.Append(InputScript::FromFile(taps));
    } catch (const std::exception& e) {
      throw RunError(2, fmt::format("--from needs the autoplay's taps: {}", e.what()));
    }
    overrides.push_back(ParseFieldOverride("GuideTap.AutoPlay=true"));
  };
  start.start = [](World& world, double seconds, float frameSeconds) {
    const auto most = static_cast<uint64_t>(std::ceil((seconds + kGraceSeconds) / frameSeconds));
    for (uint64_t frame = 0;; ++frame) {
      const MainLine* line = world.FindFirst<MainLine>();
      if (!line) throw RunError(1, fmt::format("--from {}: the scene has no line", seconds));
      AudioSource* song = line->start_audio.Get();
      const double at = song ? song->Time() : 0.0;
      if (line->start && !line->Over && at + 1e-9 >= seconds) break;
      if (line->start && (line->Over || line->Win))
        throw RunError(1, fmt::format("--from {}: playing itself, the level {} at {:.2f} s of its song", seconds,
                                      line->Win ? "was won" : "was lost", at));
      if (frame >= most)
        throw RunError(1, fmt::format("--from {}: the run never reached that moment of its song", seconds));
      world.Frame(frameSeconds);
    }
    for (size_t i = 0; i < world.RootCount(); ++i) StopAutoplay(world.Root(i));
    for (size_t i = 0; i < world.TemplateCount(); ++i) StopAutoplay(world.Template(i));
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
