/*
 * Checks how frame time turns into fixed physics steps, and how the physics components behave with
 * and without the subsystem. The stepping tests let a box fall, run frames through the world and
 * work the step count back from the speed gained. The others cover a refused step length,
 * registration by name and a world that has no Physics.
 */
#include "PhysicsFixture.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"

namespace vx::test {
namespace {

struct StepCase {
  const char* name;
  float frameSeconds;
  int frames;
  // Total over all the frames, not per frame.
  int expectedSteps;
};

class FixedStepTest : public PhysicsTest, public ::testing::WithParamInterface<StepCase> {};

// Steps are counted through a free fall: each one adds gravity times the step to the speed.
TEST_P(FixedStepTest, RunsTheStepsTheFrameTimeHasAccumulated) {
  const StepCase& c = GetParam();
  // Starts high to keep the fall free: the longest case, 600 steps of 1/60 s, drops it about 490
  // units.
  SceneObject* box = BodyBox("box", Vec3(0.0f, 1000.0f, 0.0f));
  for (int i = 0; i < c.frames; ++i) world.Frame(c.frameSeconds);
  const float steps = -BodyOf(box).Velocity().y / (9.81f * physics.FixedStep());
  EXPECT_NEAR(steps, static_cast<float>(c.expectedSteps), 0.01f);
}

// Leftover time carries over: 61 frames of 1/120 s hold 30.5 steps of 1/60 s, so 30 run. Ten
// frames that are each a hair short add up to just under 10 steps, yet 10 must run, so stepping
// has to tolerate a tiny shortfall.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(StepCase{"OnePerFrameAtSixtyHertz", 1.0f / 60.0f, 600, 600},
                                           StepCase{"TwoPerFrameAtThirtyHertz", 1.0f / 30.0f, 30, 60},
                                           StepCase{"EveryOtherFrameAtOneHundredTwentyHertz", 1.0f / 120.0f, 61, 30},
                                           StepCase{"AFrameAHairShortStillSteps", 1.0f / 60.0f * (1.0f - 5e-6f), 10,
                                                    10},
                                           StepCase{"ALongFrameIsCapped", 1.0f, 1, Physics::kMaxStepsPerFrame},
                                           StepCase{"PausedTimeStepsNothing", 0.0f, 10, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// What a capped frame could not step is dropped, not owed to the frames after it.
TEST_F(PhysicsTest, ALongFrameDoesNotSlowTheFramesAfterIt) {
  SceneObject* box = BodyBox("box", Vec3(0.0f, 1000.0f, 0.0f));
  world.Frame(1.0f);
  // One step each. If the rest of the long second were still owed, these frames would run more and
  // the total would pass the cap plus 10.
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
  const float steps = -BodyOf(box).Velocity().y / (9.81f * physics.FixedStep());
  EXPECT_NEAR(steps, static_cast<float>(Physics::kMaxStepsPerFrame + 10), 0.01f);
}

TEST_F(PhysicsTest, RefusesAFixedStepThatIsNotAboveZero) {
  ErrorCapture errors;
  // A refused value leaves the step in force as it was, here the default.
  physics.SetFixedStep(-0.01f);
  EXPECT_EQ(physics.FixedStep(), Physics::kDefaultFixedStep);
  EXPECT_TRUE(errors.Contains("fixed step")) << errors.Lines().at(0);
  physics.SetFixedStep(0.02f);
  EXPECT_EQ(physics.FixedStep(), 0.02f);
}

TEST(PhysicsComponents, AreRegisteredByNameWithTheirFields) {
  RegisterPhysicsComponents();
  struct Expected {
    const char* type;
    std::vector<const char*> fields;
  };
  for (const Expected& e : {Expected{"Rigidbody", {"Mass", "IsKinematic", "UseGravity", "FreezeRotation"}},
                            Expected{"BoxCollider", {"IsTrigger", "Center", "Size"}},
                            Expected{"SphereCollider", {"IsTrigger", "Center", "Radius"}}}) {
    const ComponentType* type = ComponentType::Find(e.type);
    // Ends the test on a missing type, because the field loop reads through the pointer.
    ASSERT_NE(type, nullptr) << e.type;
    for (const char* field : e.fields) EXPECT_NE(type->FindField(field), nullptr) << e.type << "." << field;
  }
}

// Objects in a world without the Physics subsystem keep still and report nothing.
TEST(PhysicsAbsent, ComponentsDoNothing) {
  World world;
  SceneObject* box = world.CreateObject("box");
  box->GetTransform().SetPosition(Vec3(0.0f, 5.0f, 0.0f));
  box->AddComponent<BoxCollider>();
  Rigidbody* body = box->AddComponent<Rigidbody>();
  // Without Physics the body keeps this velocity, but nothing moves the box by it or adds gravity,
  // so both values are compared exactly.
  body->AddVelocityChange(Vec3(0.0f, 5.0f, 0.0f));
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_EQ(box->GetTransform().Position().y, 5.0f);
  EXPECT_EQ(body->Velocity().y, 5.0f);
}

}  // namespace
}  // namespace vx::test
