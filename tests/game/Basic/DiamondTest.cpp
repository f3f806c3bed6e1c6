#include "LineFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Basic/Diamond.h"

#include <gtest/gtest.h>

namespace VornexTemplate::Basic::test {
namespace {

using vx::Vec3;

// A diamond as a scene authors it: gem renderer, trigger sphere, effect template.
struct DiamondCourse : LineFixture {
  Diamond* AddDiamond(const Vec3& at, bool withEffect = true) {
    vx::SceneObject* o = world.CreateObject("Diamond");
    o->GetTransform().SetPosition(at);
    o->AddComponent<vx::MeshRenderer>();
    o->AddComponent<vx::SphereCollider>()->IsTrigger = true;
    auto* d = o->AddComponent<Diamond>();
    if (withEffect) {
      if (!effect) effect = world.CreateTemplate("Pickup Effect");
      d->GetEffect = effect;
    }
    return d;
  }
  size_t Effects() const {
    size_t n = 0;
    for (size_t i = 0; i < world.RootCount(); ++i) n += world.Root(i).Name() == "Pickup Effect";
    return n;
  }
  vx::SceneObject* FirstEffect() const {
    for (size_t i = 0; i < world.RootCount(); ++i)
      if (world.Root(i).Name() == "Pickup Effect") return &world.Root(i);
    return nullptr;
  }
  void Run() {
    Frame(2);
    Tap();
  }
  vx::SceneObject* effect = nullptr;
};

TEST(DiamondTest, TheLinePicksItOnceCountingBeforeTheEventAndHidingIt) {
  DiamondCourse c;
  Diamond* d = c.AddDiamond({3, 1, 0});
  // Under a moved group: the effect appears at the diamond's world position.
  vx::SceneObject* group = c.world.CreateObject("Diamonds");
  group->GetTransform().SetPosition({2, 0, 0});
  d->Object().SetParent(group, true);
  int countSeenByListener = -1;
  vx::EventList::SetObserver([&](const vx::EventList& list) {
    if (list.label == "Line/MainLine.gameEvents.OnPickGem") countSeenByListener = c.line->DiamondCount;
  });
  c.Run();
  c.Frame(30);  // 6 units on: through the diamond and past it
  EXPECT_EQ(c.line->DiamondCount, 1);
  EXPECT_EQ(countSeenByListener, 1);
  EXPECT_FALSE(d->GetComponent<vx::MeshRenderer>()->Enabled());
  EXPECT_FALSE(d->GetComponent<vx::SphereCollider>()->Enabled());
  EXPECT_FALSE(d->Shown());
  EXPECT_TRUE(d->Object().ActiveInHierarchy());  // hidden, not removed

  ASSERT_EQ(c.Effects(), 1u);
  const vx::Transform& e = c.FirstEffect()->GetTransform();
  EXPECT_EQ(e.Position(), Vec3(3, 1, 0));
  const Vec3 forward = e.Forward();
  EXPECT_NEAR(forward.y, 1.0f, 1e-5f);  // the effect's +z points to world up
}

TEST(DiamondTest, BodiesWithoutALineLeaveItShown) {
  DiamondCourse c;
  Diamond* d = c.AddDiamond({0, 4, 5});
  vx::SceneObject* cube = c.world.CreateObject("Die Cube");
  cube->GetTransform().SetPosition({0, 8, 5});
  cube->AddComponent<vx::Rigidbody>();
  cube->AddComponent<vx::BoxCollider>()->Size = {0.3f, 0.3f, 0.3f};
  c.Frame(90);  // falls through the diamond onto the floor
  EXPECT_LT(cube->GetTransform().Position().y, 1.0f);
  EXPECT_TRUE(d->Shown());
  EXPECT_EQ(c.line->DiamondCount, 0);
  EXPECT_EQ(c.Effects(), 0u);
}

TEST(DiamondTest, EffectCopyIsDestroyedTenSecondsAfterThePickup) {
  DiamondCourse c;
  c.AddDiamond({1.5f, 1, 0});  // just ahead of the waiting line, out of its reach
  c.Run();
  EXPECT_EQ(c.Effects(), 0u);
  int frames = 0;
  while (c.line->DiamondCount == 0 && frames < 60) c.Frame(), ++frames;
  ASSERT_EQ(c.Effects(), 1u);
  c.Frame(599);  // 9.98 s after the pickup, the run lost meanwhile
  c.line->GameOver(false, true);
  EXPECT_EQ(c.Effects(), 1u);
  c.Frame(2);
  EXPECT_EQ(c.Effects(), 0u);
}

TEST(DiamondTest, WithoutAnEffectItStillCountsAndHides) {
  DiamondCourse c;
  Diamond* d = c.AddDiamond({3, 1, 0}, false);
  c.Run();
  c.Frame(30);
  EXPECT_EQ(c.line->DiamondCount, 1);
  EXPECT_EQ(c.Fired().back(), "OnPickGem");
  EXPECT_FALSE(d->Shown());
}

TEST(DiamondTest, SpinsFortyFiveDegreesASecondAboutItsUpAxisAlsoWhileHidden) {
  DiamondCourse c;
  Diamond* d = c.AddDiamond({0, 1, 0});         // around the waiting line: picked in the first step
  d->GetTransform().SetLocalEuler({30, 0, 0});  // tilted: the spin is about its own up, not the world's
  c.Frame(60);
  EXPECT_FALSE(d->Shown());
  const vx::Quat expected = vx::FromEuler({30, 0, 0}) * vx::FromEuler({0, 45, 0});
  const vx::Quat got = d->GetTransform().LocalRotation();
  EXPECT_NEAR(std::abs(glm::dot(expected, got)), 1.0f, 1e-5f);
  // Positive angle: local +z has turned towards local +x.
  const Vec3 localForward = glm::inverse(vx::FromEuler({30, 0, 0})) * d->GetTransform().Forward();
  EXPECT_GT(localForward.x, 0.7f);
}

TEST(DiamondTest, ShownAgainItIsPickedAgainByALineStandingInIt) {
  DiamondCourse c;
  Diamond* d = c.AddDiamond({0, 1, 0});
  c.Frame(3);
  EXPECT_EQ(c.line->DiamondCount, 1);
  EXPECT_EQ(c.Effects(), 1u);
  c.Frame(10);
  EXPECT_EQ(c.line->DiamondCount, 1);  // the disabled zone reports nothing

  // What a revival does: both parts enabled again; one alone is not a shown diamond.
  d->GetComponent<vx::MeshRenderer>()->SetEnabled(true);
  EXPECT_FALSE(d->Shown());
  d->GetComponent<vx::SphereCollider>()->SetEnabled(true);
  EXPECT_TRUE(d->Shown());
  c.Frame();
  EXPECT_EQ(c.line->DiamondCount, 2);
  EXPECT_EQ(c.Effects(), 2u);
  EXPECT_FALSE(d->Shown());
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
