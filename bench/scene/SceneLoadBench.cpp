// Loading a course-sized scene: 20,000 objects (1,000 segments of 20 tiles),
// each with a pose, a tag and a component with plain fields and a reference.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// The component each tile in the generated text carries. The names passed to Field in Describe are
// the keys that CourseText writes under "fields", so the two must change together.
class Tile : public vx::Component {
  VX_COMPONENT(Tile)
 public:
  float Height = 1.0f;
  int32_t Kind = 0;
  vx::Color Tint = vx::Color::White();
  vx::Weak<vx::SceneObject> Next;
};
VX_DEFINE_COMPONENT(Tile)
void Tile::Describe(vx::TypeBuilder<Tile>& t) {
  t.Field("Height", &Tile::Height).Field("Kind", &Tile::Kind).Field("Tint", &Tile::Tint).Field("Next", &Tile::Next);
}

// Ids count up from 1, and a segment takes its id before its tiles do. With 20 tiles per segment
// the first segment is 1 and its tiles are 2 to 20, then the next segment is 21. The segment
// itself counts as one of the 20, which is why `t` starts at 1.
std::string CourseText(int segments, int tilesPerSegment) {
  nlohmann::json objects = nlohmann::json::array();
  int id = 1;
  for (int s = 0; s < segments; ++s) {
    const int segment = id++;
    objects.push_back({{"id", segment}, {"name", "Segment"}, {"position", {0, 0, s * 20}}});
    for (int t = 1; t < tilesPerSegment; ++t) {
      const int tile = id++;
      nlohmann::json fields = {{"Height", 0.5 + t * 0.01}, {"Kind", t % 4}, {"Tint", {0.2, 0.4, 0.8}}};
      // Points at an object that comes later in the text, so a load has to resolve forward
      // references. The last tile of a segment gets no Next, since the following id belongs to the
      // next segment.
      if (t + 1 < tilesPerSegment) fields["Next"] = tile + 1;
      objects.push_back({{"id", tile},
                         {"name", "Tile"},
                         {"tag", t % 7 == 0 ? "Wall" : "Untagged"},
                         {"parent", segment},
                         {"position", {t % 2, 0, t}},
                         {"rotation", {0, (t % 4) * 90, 0}},
                         {"components", {{{"type", "Tile"}, {"fields", fields}}}}});
    }
  }
  return nlohmann::json{{"objects", objects}}.dump();
}

// Built on the first call and kept, so later iterations reuse the same string.
const std::string& Course() {
  static const std::string text = CourseText(1000, 20);
  return text;
}

void BM_ParseScene20k(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vx::ParseSceneText(Course(), "course.json"));
}
BENCHMARK(BM_ParseScene20k)->Unit(benchmark::kMillisecond);

// Parse and build: what a load costs, file reading aside.
void BM_LoadScene20k(benchmark::State& state) {
  // The text names its components "Tile", so the type is registered before the first build.
  vx::ComponentType::Register(Tile::StaticType());
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<vx::World>();
    state.ResumeTiming();
    vx::BuildScene(*world, vx::ParseSceneText(Course(), "course.json"));
    state.PauseTiming();
    // 1,000 segments times 20 objects; a load that drops or doubles objects reports an error
    // instead of a time.
    if (world->ObjectCount() != 20000) state.SkipWithError("wrong object count");
    // Destroyed while the timer is paused, which keeps teardown out of the load time.
    world.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = 20000;
}
BENCHMARK(BM_LoadScene20k)->Unit(benchmark::kMillisecond);

}  // namespace
