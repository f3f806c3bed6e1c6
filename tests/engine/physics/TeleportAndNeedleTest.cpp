// Two things course triggers rely on: a body moved far by a contact hook is
// simulated from its new place in the next step (no sweep through what lies
// between), and a needle-thin trigger is met by a unit box crossing it at the
// line's top speed, whatever the frame rate.
#include "PhysicsFixture.h"

#include "engine/core/Reflection.h"

#include <fmt/format.h>

namespace vx::test {

// Puts the entering body at `destination`, as a teleport volume does.
class MoveOnEnter : public Component {
  VX_COMPONENT(MoveOnEnter)
 public:
  Vec3 destination{0.0f};
  void OnTriggerEnter(Collider& other) override { other.Object().GetTransform().SetPosition(destination); }
};

}  // namespace vx::test

VX_DEFINE_COMPONENT(vx::test::MoveOnEnter)
void vx::test::MoveOnEnter::Describe(TypeBuilder<MoveOnEnter>&) {}

namespace vx::test {
namespace {

using TeleportAndNeedleTest = PhysicsTest;

TEST_F(TeleportAndNeedleTest, BodyMovedByAHookLandsAndEntersTriggersAtItsDestinationOnly) {
  StaticBox("floor", Vec3(0.0f, 0.0f, 0.0f), Vec3(8.0f, 1.0f, 8.0f));
  SceneObject* gate = StaticBox("gate", Vec3(0.0f, 1.0f, 3.0f), Vec3(3.0f, 1.0f, 1.0f), true);
  gate->AddComponent<MoveOnEnter>()->destination = Vec3(0.0f, 3.0f, 300.0f);
  // Between the two places, walls and a trigger that a sweep would cross.
  for (int i = 1; i < 30; ++i) StaticBox(fmt::format("wall{}", i), Vec3(0.0f, 2.0f, 10.0f * i), Vec3(4.0f, 4.0f, 1.0f));
  StaticBox("between", Vec3(0.0f, 2.0f, 150.0f), Vec3(4.0f, 4.0f, 100.0f), true);
  StaticBox("far floor", Vec3(0.0f, 0.0f, 300.0f), Vec3(8.0f, 1.0f, 8.0f));
  StaticBox("arrival", Vec3(0.0f, 3.0f, 300.0f), Vec3(2.0f), true);

  SceneObject* body = BodyBox("body", Vec3(0.0f, 1.0f, 0.0f));
  Frames(3);  // resting on the floor
  // Slid into the gate (a direct move, as the line's own motion is).
  for (int i = 0; i < 10 && Entries("TriggerEnter", "body").empty(); ++i) {
    body->GetTransform().TranslateWorld(Vec3(0.0f, 0.0f, 0.4f));
    Frames(1);
  }
  ASSERT_EQ(Entries("TriggerEnter", "body").size(), 1u);
  const int movedAt = Entries("TriggerEnter", "body")[0].frame;
  const Vec3 velocity = BodyOf(body).Velocity();
  EXPECT_EQ(body->GetTransform().Position(), Vec3(0.0f, 3.0f, 300.0f));
  Frames(1);
  const auto enters = Entries("TriggerEnter", "body");
  ASSERT_EQ(enters.size(), 2u);
  EXPECT_EQ(enters[1].other, "arrival");
  EXPECT_EQ(enters[1].frame, movedAt + 1);
  EXPECT_NEAR(BodyOf(body).Velocity().y, velocity.y - 9.81f * kFrame, 1e-4f);  // kept, then gravity

  Frames(60);
  std::vector<std::string> begun;
  for (const auto& r : Entries("CollisionBegin", "body")) begun.push_back(r.other);
  EXPECT_EQ(begun, (std::vector<std::string>{"floor", "far floor"}));
  EXPECT_NEAR(body->GetTransform().Position().y, 1.0f, 0.01f);  // standing on the far floor
  for (const auto& r : log) EXPECT_NE(r.other, "between");
}

// Guide markers in autoplay: a vertical needle 0.001 across, crossed by a unit
// box moved by translation at 24 units/s (speed 4.8), at 60 and 30 frames a
// second (two fixed steps per frame at 30), from every phase of a step.
TEST_F(TeleportAndNeedleTest, NeedleIsMetOnceAtTopSpeedAtSixtyAndThirtyFramesASecond) {
  struct Rate {
    int fps;
    int stepsPerFrame;
  };
  for (const Rate rate : {Rate{60, 1}, Rate{30, 2}}) {
    SCOPED_TRACE(rate.fps);
    World w;
    w.AddSubsystem<Physics>();
    std::vector<ContactRecord> records;
    constexpr int kNeedles = 40;
    const float travel = 24.0f / static_cast<float>(rate.fps);
    for (int i = 0; i < kNeedles; ++i) {
      SceneObject* n = w.CreateObject(fmt::format("needle{}", i));
      // Spread over one frame's travel, so every phase of the crossing is tried.
      n->GetTransform().SetPosition(Vec3(5.0f + 3.0f * i + travel * i / kNeedles, 0.55f, 0.0f));
      n->GetTransform().SetEuler(Vec3(90.0f, 0.0f, 0.0f));
      auto* box = n->AddComponent<BoxCollider>();
      box->Size = Vec3(0.001f, 0.001f, 1.5f);
      box->IsTrigger = true;
    }
    SceneObject* line = w.CreateObject("line");
    line->GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    line->AddComponent<BoxCollider>();
    line->AddComponent<Rigidbody>()->UseGravity = false;
    line->AddComponent<ContactLog>()->log = &records;
    const int frames = static_cast<int>((5.0f + 3.0f * kNeedles + 2.0f) / travel);
    for (int f = 0; f < frames; ++f) {
      line->GetTransform().TranslateWorld(Vec3(travel, 0.0f, 0.0f));
      w.Frame(1.0f / static_cast<float>(rate.fps));
    }
    std::map<std::string, int> enters, stays;
    for (const auto& r : records) ++(r.hook == "TriggerEnter" ? enters : stays)[r.other];
    for (int i = 0; i < kNeedles; ++i) {
      const std::string name = fmt::format("needle{}", i);
      EXPECT_EQ(enters[name], 1) << name;
      EXPECT_GE(stays[name], 1) << name;
    }
  }
}

}  // namespace
}  // namespace vx::test
