/*
 * Drives a camera trigger against a following rig and checks how the rig's offset, rotation,
 * distance and follow speed change over time. Each test builds its own world, calls the trigger's
 * enter handler directly, then runs frames of 1/60 s and reads the follower's fields. Tweens are
 * linear and last 1 s, so 30 frames is halfway and 60 is the end. The handles that let a later
 * trigger stop earlier tweens sit on the rig, so triggers sharing a rig affect each other.
 */
#include "RigWorld.h"

#include "game/Camera/CameraTrigger.h"

namespace VornexTemplate::test {
namespace {

using vx::Vec3;

// A line, a rig at the default view and a trigger pointed at it, all tweens linear over 1 s.
struct TriggerWorld : RigWorld {
  TriggerWorld() {
    line = MakeLine({0, 0, 0});
    rig = MakeRig({0, 0, 0}, line);
    // The rig must exist by now, because MakeTrigger stores its pointer in the new trigger.
    trigger = MakeTrigger();
  }
  Camera::CameraTrigger* MakeTrigger() {
    auto* t = world.CreateObject("Camera Trigger")->AddComponent<Camera::CameraTrigger>();
    t->SetCamera = rig;
    t->Ease = vx::Ease::Linear;
    t->NeedTime = 1.0f;
    return t;
  }
  void Enter(Camera::CameraTrigger& t) { t.OnTriggerEnter(*line->GetComponent<vx::Collider>()); }

  Basic::MainLine* line = nullptr;
  Camera::CameraFollower* rig = nullptr;
  Camera::CameraTrigger* trigger = nullptr;
};

TEST(CameraTriggerTest, DefaultsMatchTheFollowersDefaultView) {
  const Camera::CameraTrigger t;
  const Camera::CameraFollower f;
  EXPECT_EQ(t.NewAddPosition, f.AddPosition);
  EXPECT_EQ(t.NewRotate, f.Rotate);
  EXPECT_EQ(t.NewDistance, f.DistanceFromObject);
  EXPECT_EQ(t.NewFollowSpeed, f.FollowSpeed);
  EXPECT_EQ(t.Ease, vx::Ease::InOutSine);
  EXPECT_EQ(t.NeedTime, 2.0f);
}

TEST(CameraTriggerTest, OnlyTheLineRetargetsTheRig) {
  TriggerWorld s;
  s.trigger->NewDistance = 5;
  vx::SceneObject* stranger = s.world.CreateObject("Falling Cube");
  s.trigger->OnTriggerEnter(*stranger->AddComponent<vx::BoxCollider>());
  // Sixty frames cover a whole tween, so one started by the stranger would have shown its full
  // effect by now.
  s.Frames(60);
  EXPECT_EQ(s.rig->DistanceFromObject, 25.0f);
  EXPECT_TRUE(s.rig->DoDis->IsNone());
  s.Enter(*s.trigger);
  s.Frames(60);
  EXPECT_EQ(s.rig->DistanceFromObject, 5.0f);
}

TEST(CameraTriggerTest, EasesTheFourFieldsToTheirTargetsOverNeedTime) {
  TriggerWorld s;
  s.trigger->NewAddPosition = {0, 4, 0};
  s.trigger->NewRotate = {45, 85, 0};
  s.trigger->NewDistance = 15;
  s.trigger->NewFollowSpeed = 3.2f;
  s.Enter(*s.trigger);
  s.Frames(30);
  EXPECT_NEAR(s.rig->AddPosition.y, 2.0f, 1e-4f);
  // Yaw starts at 45, so halfway to 85 is 65; likewise distance 25 to 15 gives 20 and speed 1.2 to
  // 3.2 gives 2.2.
  EXPECT_NEAR(s.rig->Rotate.y, 65.0f, 1e-3f);
  EXPECT_NEAR(s.rig->DistanceFromObject, 20.0f, 1e-4f);
  EXPECT_NEAR(s.rig->FollowSpeed, 2.2f, 1e-4f);
  s.Frames(30);
  // Compared exactly: a finished tween has to land on its target, not just close to it.
  EXPECT_EQ(s.rig->AddPosition, Vec3(0, 4, 0));
  EXPECT_EQ(s.rig->Rotate, Vec3(45, 85, 0));
  EXPECT_EQ(s.rig->DistanceFromObject, 15.0f);
  EXPECT_EQ(s.rig->FollowSpeed, 3.2f);
}

TEST(CameraTriggerTest, YawMovesAsAPlainNumberWithoutWrapping) {
  TriggerWorld s;
  s.rig->Rotate = {45, 350, 0};
  s.trigger->NewRotate = {45, 10, 0};
  s.Enter(*s.trigger);
  s.Frames(30);
  EXPECT_NEAR(s.rig->Rotate.y, 180.0f, 1e-3f);  // halfway down through 340 degrees, not through 0
  s.Frames(30);
  EXPECT_EQ(s.rig->Rotate.y, 10.0f);
}

TEST(CameraTriggerTest, ASecondTriggerKillsEveryRunningTweenWhateverItsSwitches) {
  const struct {
    const char* name;
    bool position, rotate, distance, speed;
  } cases[] = {{"all switches off", false, false, false, false},
               {"only the position", true, false, false, false},
               {"only the rotation", false, true, false, false},
               {"only the distance", false, false, true, false},
               {"only the speed", false, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerWorld s;
    s.trigger->NewAddPosition = {0, 4, 0};
    s.trigger->NewRotate = {45, 85, 0};
    s.trigger->NewDistance = 15;
    s.Enter(*s.trigger);
    s.Frames(30);
    // Halfway values: height 2, yaw 65, distance 20. The follow speed stays at 1.2, since the
    // first trigger's target equals the rig's default.
    const Vec3 add = s.rig->AddPosition, rotate = s.rig->Rotate;
    const float distance = s.rig->DistanceFromObject;

    Camera::CameraTrigger* second = s.MakeTrigger();
    second->ActivePosition = c.position;
    second->ActiveRotate = c.rotate;
    second->ActiveDistance = c.distance;
    second->ActiveSpeed = c.speed;
    // Differs from the default 1.2, so the speed case can tell a tween that ran from one that
    // never started.
    second->NewFollowSpeed = 4.2f;
    s.Enter(*second);
    s.Frames(60);
    // The earlier tweens stopped at their partial values; a switched-on
    // field went on to the second trigger's target (its default view).
    EXPECT_EQ(s.rig->AddPosition, c.position ? Vec3(0, 0, 0) : add);
    EXPECT_EQ(s.rig->Rotate, c.rotate ? Vec3(45, 45, 0) : rotate);
    EXPECT_EQ(s.rig->DistanceFromObject, c.distance ? 25.0f : distance);
    EXPECT_EQ(s.rig->FollowSpeed, c.speed ? 4.2f : 1.2f);
  }
}

TEST(CameraTriggerTest, EnteringAgainRestartsFromTheCurrentValues) {
  TriggerWorld s;
  // Only the distance is left switched on: 25 to 5 passes 15 after 30 frames.
  s.trigger->ActivePosition = s.trigger->ActiveRotate = s.trigger->ActiveSpeed = false;
  s.trigger->NewDistance = 5;
  s.Enter(*s.trigger);
  s.Frames(30);
  ASSERT_NEAR(s.rig->DistanceFromObject, 15.0f, 1e-4f);
  s.Enter(*s.trigger);
  s.Frames(30);
  EXPECT_NEAR(s.rig->DistanceFromObject, 10.0f, 1e-4f);  // halfway from 15, a fresh second
  s.Frames(29);
  EXPECT_GT(s.rig->DistanceFromObject, 5.0f);
  s.Frames(1);
  EXPECT_EQ(s.rig->DistanceFromObject, 5.0f);
}

TEST(CameraTriggerTest, TweensEndWithTheRigTheyDrive) {
  TriggerWorld s;
  s.Enter(*s.trigger);
  s.world.Destroy(s.rig->Object());
  // Two frames are far too few for a 1 s tween to finish by itself, so a count of zero means that
  // destroying the rig ended them.
  s.Frames(2);
  EXPECT_EQ(s.tweens.RunningCount(), 0u);
}

}  // namespace
}  // namespace VornexTemplate::test
