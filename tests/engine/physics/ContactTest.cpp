#include "PhysicsFixture.h"

#include "engine/core/Reflection.h"

#include <fmt/format.h>

namespace vx::test {

// Disables the first collider it meets as a trigger, the way a pickup hides itself.
class DisableOnEnter : public Component {
  VX_COMPONENT(DisableOnEnter)
 public:
  void OnTriggerEnter(Collider&) override {
    if (auto* c = Object().GetComponent<Collider>()) c->SetEnabled(false);
  }
};

}  // namespace vx::test

VX_DEFINE_COMPONENT(vx::test::DisableOnEnter)
void vx::test::DisableOnEnter::Describe(TypeBuilder<DisableOnEnter>&) {}

namespace vx::test {
namespace {

using ContactTest = PhysicsTest;

std::vector<std::string> Hooks(const std::vector<ContactRecord>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.hook + " " + r.other);
  return out;
}

TEST_F(ContactTest, FallingOffAnEdgeEndsTheContactThenLandingBeginsOne) {
  StaticBox("upper", Vec3(0.0f, 0.0f, 0.0f), Vec3(4.0f, 1.0f, 1.0f));
  StaticBox("lower", Vec3(6.0f, -5.0f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
  SceneObject* line = BodyBox("line", Vec3(0.0f, 1.0f, 0.0f));
  BodyOf(line).FreezeRotation = true;
  Frames(20);
  ASSERT_EQ(Hooks(Entries("CollisionBegin", "line")), std::vector<std::string>{"CollisionBegin upper"});
  for (int i = 0; i < 180; ++i) {
    line->GetTransform().TranslateWorld(Vec3(12.0f * kFrame, 0.0f, 0.0f));
    Frames(1);
    if (line->GetTransform().Position().x > 6.0f) break;
  }
  Frames(60);
  EXPECT_EQ(Hooks(log),
            (std::vector<std::string>{"CollisionBegin upper", "CollisionEnd upper", "CollisionBegin lower"}));
  EXPECT_NEAR(line->GetTransform().Position().y, -4.0f, 0.01f);
}

TEST_F(ContactTest, TriggerEntersOnceAndStaysEveryStep) {
  SceneObject* gate = StaticBox("gate", Vec3(5.0f, 1.0f, 0.0f), Vec3(1.0f, 3.0f, 3.0f), true);
  Listen(*gate);
  // Passed a hundredth of a unit away, side and sphere: close, but no overlap.
  StaticBox("near", Vec3(3.0f, 1.0f, 1.01f), kOne3, true);
  StaticSphere("round", Vec3(2.0f, 1.0f, -1.01f), 0.5f, true);
  SceneObject* line = BodyBox("line", Vec3(0.0f, 1.0f, 0.0f));
  BodyOf(line).UseGravity = false;
  std::vector<int> overlapFrames;
  for (int i = 0; i < 60; ++i) {
    line->GetTransform().TranslateWorld(Vec3(6.0f * kFrame, 0.0f, 0.0f));
    Frames(1);
    const float x = line->GetTransform().Position().x;
    if (x > 4.0f && x < 6.0f) overlapFrames.push_back(static_cast<int>(world.Time().frameCount) - 1);
  }
  const auto enters = Entries("TriggerEnter", "line");
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(enters[0].other, "gate");
  std::vector<int> stayFrames;
  for (const auto& r : Entries("TriggerStay", "line")) stayFrames.push_back(r.frame);
  EXPECT_EQ(stayFrames, overlapFrames) << "a stay in every step of the overlap, the entry's included";
  EXPECT_EQ(stayFrames.front(), enters[0].frame);
  EXPECT_EQ(Entries("TriggerEnter", "gate").size(), 1u) << "the trigger's own components hear it too";
  EXPECT_EQ(Entries("TriggerStay", "gate").size(), overlapFrames.size());
  EXPECT_TRUE(Entries("CollisionBegin", "line").empty());

  // Leaving a trigger reports nothing.
  for (int i = 0; i < 20; ++i) {
    line->GetTransform().TranslateWorld(Vec3(6.0f * kFrame, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_TRUE(Entries("CollisionEnd", "line").empty());
  EXPECT_TRUE(Entries("CollisionEnd", "gate").empty());
}

// A guide marker in autoplay shrinks its trigger to a needle: only a collider
// crossing the needle's line overlaps it.
TEST_F(ContactTest, NeedleTriggerIsMetOnlyWhenCrossed) {
  StaticBox("crossed", Vec3(5.0f, 1.0f, 0.0f), Vec3(0.001f, 0.001f, 1.5f), true);
  StaticBox("beside", Vec3(8.0f, 1.0f, 1.3f), Vec3(0.001f, 0.001f, 1.5f), true);
  SceneObject* line = BodyBox("line", Vec3(0.0f, 1.0f, 0.0f));
  BodyOf(line).UseGravity = false;
  for (int i = 0; i < 60; ++i) {
    line->GetTransform().TranslateWorld(Vec3(12.0f * kFrame, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_EQ(Hooks(Entries("TriggerEnter", "line")), std::vector<std::string>{"TriggerEnter crossed"});
  EXPECT_EQ(Entries("TriggerStay", "line").size(), 5u) << "a unit box over a needle, at 0.2 units a step";
}

TEST_F(ContactTest, DisabledOrDestroyedColliderReportsNothingFurther) {
  SceneObject* gem = StaticSphere("gem", Vec3(0.0f, 0.0f, 0.0f), 1.0f, true);
  Listen(*gem);
  gem->AddComponent<DisableOnEnter>();
  SceneObject* ring = StaticBox("ring", Vec3(0.0f, 0.0f, 0.0f), Vec3(2.0f), true);
  SceneObject* body = BodyBox("body", Vec3(0.0f, 0.0f, 0.0f));
  BodyOf(body).UseGravity = false;
  Frames(3);
  // The gem hears the entry and hides; from then on, even within that event, it reports nothing.
  EXPECT_EQ(Hooks(Entries("TriggerEnter", "gem")), std::vector<std::string>{"TriggerEnter body"});
  EXPECT_TRUE(Entries("TriggerStay", "gem").empty());
  EXPECT_EQ(Hooks(Entries("TriggerEnter", "body")), std::vector<std::string>{"TriggerEnter ring"});
  std::vector<std::string> stays;
  for (const auto& r : Entries("TriggerStay", "body")) stays.push_back(r.other);
  EXPECT_EQ(stays, (std::vector<std::string>(3, "ring")));

  // Enabled again while still overlapped: a new entry.
  gem->GetComponent<Collider>()->SetEnabled(true);
  gem->GetComponent<DisableOnEnter>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Hooks(Entries("TriggerEnter", "gem")),
            (std::vector<std::string>{"TriggerEnter body", "TriggerEnter body"}));
  EXPECT_EQ(Entries("TriggerStay", "gem").size(), 1u);
  // Off and on again between two steps: a new entry too.
  gem->GetComponent<Collider>()->SetEnabled(false);
  gem->GetComponent<Collider>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Entries("TriggerEnter", "gem").size(), 3u);

  log.clear();
  world.Destroy(*ring);
  gem->SetActive(false);
  Frames(3);
  EXPECT_TRUE(log.empty()) << log.front().hook << " " << log.front().other;
}

TEST_F(ContactTest, NothingReportsWithoutARigidBody) {
  SceneObject* a = StaticBox("a", Vec3(0.0f), kOne3);
  SceneObject* b = StaticBox("b", Vec3(0.5f, 0.0f, 0.0f), kOne3);
  SceneObject* t = StaticSphere("t", Vec3(0.0f), 2.0f, true);
  for (SceneObject* o : {a, b, t}) Listen(*o);
  Frames(5);
  EXPECT_TRUE(log.empty());
}

// A kinematic body passes through triggers like any body, but only a dynamic
// body makes solid contacts: the line hanging where it died touches nothing.
TEST_F(ContactTest, KinematicBodyMeetsTriggersButNotSolids) {
  StaticBox("floor", Vec3(0.0f, 0.0f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
  SceneObject* zone = StaticBox("zone", Vec3(0.0f, 1.0f, 0.0f), Vec3(3.0f), true);
  SceneObject* line = BodyBox("line", Vec3(0.0f, 1.0f, 0.0f));
  Frames(5);
  EXPECT_EQ(Hooks(Entries("CollisionBegin", "line")), std::vector<std::string>{"CollisionBegin floor"});
  Rigidbody& body = BodyOf(line);
  body.IsKinematic = true;
  Frames(5);
  EXPECT_EQ(Hooks(Entries("CollisionEnd", "line")), std::vector<std::string>{"CollisionEnd floor"});
  EXPECT_EQ(Entries("TriggerStay", "line").size(), 10u) << "still in the zone throughout";
  body.IsKinematic = false;
  Frames(5);
  EXPECT_EQ(Entries("CollisionBegin", "line").size(), 2u);
  EXPECT_EQ(Entries("TriggerEnter", "line").size(), 1u);
  EXPECT_EQ(zone->Name(), "zone");
}

// Everything touching in one step is delivered in the order the colliders were
// created, whatever their places or the order Bullet found them in.
TEST_F(ContactTest, OrderFollowsCreationWhateverThePlaces) {
  for (int i = 0; i < 6; ++i) {
    const float x = static_cast<float>((i * 7) % 6) - 2.5f;  // scattered along x
    StaticBox(fmt::format("zone{}", i), Vec3(x, 0.0f, 0.0f), Vec3(0.9f, 1.0f, 1.0f), true);
  }
  SceneObject* bar = BodyBox("bar", Vec3(0.0f, 0.0f, 0.0f), Vec3(8.0f, 0.5f, 0.5f));
  BodyOf(bar).UseGravity = false;
  Frames(1);
  std::vector<std::string> order;
  for (const auto& r : Entries("TriggerEnter", "bar")) order.push_back(r.other);
  EXPECT_EQ(order, (std::vector<std::string>{"zone0", "zone1", "zone2", "zone3", "zone4", "zone5"}));
}

TEST_F(ContactTest, OnlyEnabledComponentsHearContacts) {
  SceneObject* zone = StaticBox("zone", Vec3(0.0f), Vec3(2.0f), true);
  Listen(*zone);
  for (ContactLog* l : zone->GetComponents<ContactLog>()) l->SetEnabled(false);
  Listen(*zone);
  // A pickup that hides itself in its first component: the ones after it hear nothing.
  SceneObject* pickup = StaticBox("pickup", Vec3(0.0f), Vec3(1.5f), true);
  pickup->AddComponent<DisableOnEnter>();
  Listen(*pickup);
  SceneObject* body = BodyBox("body", Vec3(0.0f));
  BodyOf(body).UseGravity = false;
  Frames(1);
  EXPECT_EQ(Entries("TriggerEnter", "zone").size(), 1u);
  EXPECT_TRUE(Entries("TriggerEnter", "pickup").empty());
}

}  // namespace
}  // namespace vx::test
