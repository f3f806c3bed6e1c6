/*
 * Builds a small scene in code, steps it through equal frames and returns the root objects' final
 * poses and the walker's counts as JSON. Random is seeded before the build because the crates'
 * places are drawn from it. Game time comes from the frame count and rate, not from a clock.
 */
#include "app/sample/SampleScene.h"

#include "app/sample/SampleComponents.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

namespace vx::sample {

void BuildSampleScene(World& world) {
  World::BuildScope build(world);
  SceneObject* beacon = world.CreateObject("Beacon");
  beacon->GetTransform().SetPosition({0, 2, 0});
  beacon->AddComponent<Spinner>()->DegreesPerSecond = 45.0f;

  SceneObject* walker = world.CreateObject("Walker");
  walker->GetTransform().SetEuler({0, 90, 0});
  auto* patrol = walker->AddComponent<Patrol>();
  patrol->Speed = 3.0f;
  // Turns fall at 1, 2 and 3 s and the stop at 3.5 s comes before a fourth, so a longer run
  // reports 3.
  patrol->TurnEvery = 1.0f;
  walker->AddComponent<Heartbeat>()->StopAfter = 3.5f;

  SceneObject* crate = world.CreateTemplate("Crate");
  // Tag and spin are set before the loop, which copies the template.
  crate->SetTag("Crate");
  crate->AddComponent<Spinner>()->DegreesPerSecond = 180.0f;
  for (int i = 0; i < 3; ++i) {
    // The crates stand around x = 0, 2 and 4, each moved by at most 0.25.
    const Vec3 jitter = Random::InsideUnitSphere() * 0.25f;
    world.Copy(*crate, Vec3(2.0f * static_cast<float>(i), 0.0f, 1.0f) + jitter, FromEuler({0, 0, 0}));
  }
}

namespace {
nlohmann::json Pose(const SceneObject& o) {
  const Transform& t = o.GetTransform();
  const Vec3 p = t.Position();
  const Vec3 e = t.Euler();
  return {{"name", o.Name()}, {"position", {p.x, p.y, p.z}}, {"euler", {e.x, e.y, e.z}}};
}
}  // namespace

nlohmann::json RunSampleScene(uint64_t frames, double fps) {
  Random::Seed(1);
  World world;
  BuildSampleScene(world);
  // 300 frames at 60 fps make about 5 s of game time; fps must not be zero.
  const float dt = static_cast<float>(1.0 / fps);
  for (uint64_t i = 0; i < frames; ++i) world.Frame(dt);

  nlohmann::json objects = nlohmann::json::array();
  for (size_t i = 0; i < world.RootCount(); ++i) objects.push_back(Pose(world.Root(i)));
  SceneObject* walker = world.FindObjectByName("Walker");
  return {{"scene", "sample"},
          {"frames", world.Time().frameCount},
          {"time", world.Time().time},
          {"objects", objects},
          {"crates", world.ObjectsWithTag("Crate").Count()},
          {"walker",
           {{"turns", walker->GetComponent<Patrol>()->Turns},
            {"beats", walker->GetComponent<Heartbeat>()->Beats},
            {"patrolling", walker->GetComponent<Patrol>()->Enabled()}}}};
}

}  // namespace vx::sample
