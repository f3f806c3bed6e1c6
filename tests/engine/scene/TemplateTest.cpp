/*
 * Loads a scene whose one template is a parent with a child, copies it twice, and checks which
 * references move to the copy, which keep pointing into the scene, and that the copies share no
 * field values.
 */
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

using testing::Marker;
using testing::Probe;

TEST(TemplateTest, CopiesOfALoadedTemplateCarryFieldValuesAndRemapInnerReferences) {
  testing::RegisterTestComponents();
  // The counter is static and outlives a test, so the counts of 0 and 2 below hold only from a
  // fresh start.
  Probe::created = 0;
  World world;
  // The gem refers to "shine" before that entry appears, so ids have to resolve across the whole
  // text, not in reading order.
  BuildScene(world, ParseSceneText(R"({
    "objects": [{"id": "goal", "name": "Goal", "components": [{"type": "Marker"}]}],
    "templates": [
      {"id": "gem", "name": "Gem", "tag": "Pickup", "components": [{"type": "Probe", "fields": {
         "Speed": 6, "Steps": [1, 2], "Target": "shine", "Peer": "gem",
         "Config": {"Anchor": "goal"},
         "OnFire": [{"target": "shine", "operation": "Bump"}, {"target": "goal", "operation": "Bump"}]}}]},
      {"id": "shine", "name": "Shine", "parent": "gem", "position": [0, 1, 0], "components": [{"type": "Marker", "fields": {"Value": 40}}]}
    ]})",
                                   "templates.json"));
  // Two entries make one template, because "shine" has a parent and counts as part of "gem".
  ASSERT_EQ(world.TemplateCount(), 1u);
  const SceneObject& gem = world.Template(0);
  EXPECT_EQ(world.FindFirst<Probe>(), nullptr);  // templates take no part in the scene
  EXPECT_EQ(Probe::created, 0);

  SceneObject* copy = world.Copy(gem, Vec3(5, 0, 0), kIdentityRotation);
  SceneObject* second = world.Copy(gem, Vec3(9, 0, 0), kIdentityRotation);
  auto* p = copy->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Probe::created, 2);
  EXPECT_EQ(copy->Tag(), "Pickup");
  EXPECT_EQ(p->Speed, 6.0f);
  EXPECT_EQ(p->Steps, (std::vector<int32_t>{1, 2}));
  ASSERT_EQ(copy->ChildCount(), 1u);
  SceneObject& shine = copy->Child(0);
  // The child keeps its offset from the root: (5, 0, 0) plus (0, 1, 0).
  EXPECT_EQ(shine.GetTransform().Position(), Vec3(5, 1, 0));
  EXPECT_EQ(p->Target.Get(), &shine);  // inside the copy
  EXPECT_EQ(p->Peer.Get(), p);         // the copy's own component
  EXPECT_TRUE(p->targetResolvedAtCreate);
  SceneObject* goal = world.FindObjectByName("Goal");
  EXPECT_EQ(p->Config.Anchor.Get(), goal);  // outside the template: unchanged
  auto* secondProbe = second->GetComponent<Probe>();
  ASSERT_NE(secondProbe, nullptr);
  EXPECT_EQ(secondProbe->Target.Get(), &second->Child(0));

  // The call bound to "shine" was remapped too, so only this copy's marker goes from 40 to 41,
  // while the "goal" call reaches the scene's own marker.
  p->Fire();
  EXPECT_EQ(shine.GetComponent<Marker>()->Value, 41);
  EXPECT_EQ(second->Child(0).GetComponent<Marker>()->Value, 40);
  EXPECT_EQ(goal->GetComponent<Marker>()->Value, 2);
  EXPECT_EQ(gem.Child(0).GetComponent<Marker>()->Value, 40);  // the template itself is untouched
}

}  // namespace
}  // namespace vx
