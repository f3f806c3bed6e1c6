// Static spheres that turn every frame (spinning pickups): turned about their
// own centre they report exactly as a still one; turned about an offset
// centre, the sphere goes where the turn puts it.
#include "PhysicsFixture.h"

namespace vx::test {
namespace {

using TurnedSphereTest = PhysicsTest;

TEST_F(TurnedSphereTest, SpinningAboutItsCentreReportsAsAStillSphere) {
  // Two lanes alike but for the spin.
  StaticSphere("still", Vec3(0.0f, 0.0f, 4.0f), 0.5f, true);
  SceneObject* spun = StaticSphere("spun", Vec3(5.0f, 0.0f, 4.0f), 0.5f, true);
  SceneObject* a = BodyBox("a", Vec3(0.0f, 0.0f, 0.0f));
  SceneObject* b = BodyBox("b", Vec3(5.0f, 0.0f, 0.0f));
  for (SceneObject* o : {a, b}) BodyOf(o).UseGravity = false;
  for (int i = 0; i < 60; ++i) {
    spun->GetTransform().Rotate(Vec3(0.0f, 45.0f * kFrame, 0.0f));
    for (SceneObject* o : {a, b}) o->GetTransform().TranslateWorld(Vec3(0.0f, 0.0f, 0.2f));
    Frames(1);
  }
  const auto frames = [this](const std::string& hook, const std::string& self) {
    std::vector<int> out;
    for (const auto& r : Entries(hook, self)) out.push_back(r.frame);
    return out;
  };
  ASSERT_EQ(frames("TriggerEnter", "a").size(), 1u);
  EXPECT_EQ(frames("TriggerEnter", "b"), frames("TriggerEnter", "a"));
  EXPECT_EQ(frames("TriggerStay", "b"), frames("TriggerStay", "a"));
  // A ray still meets it where it is.
  physics.SetRaysHitTriggers(true);
  const auto hit = physics.Raycast(Vec3(5.0f, 5.0f, 4.0f), kDown, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
}

TEST_F(TurnedSphereTest, TurnedAboutAnotherPointTheSphereMoves) {
  struct Case {
    const char* how;
    bool offsetCentre;  // the sphere's own Center, or a child at an offset of a turning parent
  };
  for (const Case k : {Case{"own centre offset", true}, Case{"on a turning parent", false}}) {
    SCOPED_TRACE(k.how);
    log.clear();
    SceneObject* arm = world.CreateObject(std::string("arm ") + k.how);
    SceneObject* ball = StaticSphere(std::string("ball ") + k.how, Vec3(0.0f), 0.5f, true);
    // Far enough that the sphere is filed in other cells of the static grid once turned.
    if (k.offsetCentre) {
      ball->GetComponent<SphereCollider>()->Center = Vec3(0.0f, 0.0f, 20.0f);
      arm = ball;
    } else {
      ball->SetParent(arm);
      ball->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, 20.0f));
    }
    SceneObject* body = BodyBox(std::string("body ") + k.how, Vec3(0.0f, 0.0f, -20.0f));
    BodyOf(body).UseGravity = false;
    Frames(3);
    EXPECT_TRUE(Entries("TriggerEnter", body->Name()).empty());
    arm->GetTransform().SetEuler(Vec3(0.0f, 180.0f, 0.0f));  // the sphere swings round to z = -20
    Frames(1);
    EXPECT_EQ(Entries("TriggerEnter", body->Name()).size(), 1u);
    physics.SetRaysHitTriggers(true);
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f, 5.0f, 20.0f), kDown, 10.0f)) << "nothing left where the sphere was";
    EXPECT_TRUE(physics.Raycast(Vec3(0.0f, 5.0f, -20.0f), kDown, 10.0f));
    physics.SetRaysHitTriggers(false);
    world.DestroyImmediate(*body);
    world.DestroyImmediate(*arm);
  }
}

}  // namespace
}  // namespace vx::test
