/*
 * Checks how a camera rig trails a line object: where it moves in a frame, what it writes to its
 * own rotation and to its first child, and when it stops. Tests build a fresh RigWorld, make the
 * line first because the rig is created with it as its target, set the public fields, then step
 * whole frames and read the transforms. Tweens change the rig's fields while the follow step turns
 * those fields into transforms, so the later tests check the two separately: one can go on while
 * the other stands still.
 */
#include "RigWorld.h"

#include "engine/math/Quaternion.h"
#include "game/Camera/CameraTrigger.h"
#include "support/VecNear.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace VornexTemplate::test {
namespace {

using vx::Vec3;
using vx::test::VecNear;

// One frame of 1/60 s: the factor is |FollowSpeed| / 60, and the rig turns
// about the world origin rather than moving in a straight line.
TEST(CameraFollowerTest, FollowStepInterpolatesSphericallyAboutTheWorldOrigin) {
  // Sine and cosine of 45 degrees. In the first case the target is (0, 8, 0) + (0, 2, 0) = (0, 10,
  // 0) and the factor is 30 / 60 = 0.5, so the rig makes half of a quarter turn at length 10 and
  // ends at about (7.07, 7.07, 0). A straight line would give (5, 5, 0).
  const float h = std::sqrt(0.5f);
  const struct {
    const char* name;
    Vec3 rig;
    Vec3 line;
    Vec3 addPosition;
    float followSpeed;
    Vec3 expected;
  } cases[] = {
      {"quarter arc, halfway, offset on world axes", {10, 0, 0}, {0, 8, 0}, {0, 2, 0}, 30.0f, {10 * h, 10 * h, 0}},
      {"length moves linearly", {1, 0, 0}, {0, 3, 0}, {0, 0, 0}, 30.0f, {2 * h, 2 * h, 0}},
      {"negative speed as its absolute value", {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, -30.0f, {10 * h, 10 * h, 0}},
      {"factor 1 lands on the target", {10, 0, 0}, {0, 0, 7}, {0, 0, 0}, 60.0f, {0, 0, 7}},
      {"factor above 1 is clamped", {10, 0, 0}, {0, 0, 7}, {0, 0, 0}, 600.0f, {0, 0, 7}},
      {"factor below -1 is clamped too", {10, 0, 0}, {0, 0, 7}, {0, 0, 0}, -600.0f, {0, 0, 7}},
      {"speed 0 stays", {3, 4, 5}, {0, 0, 7}, {0, 0, 0}, 0.0f, {3, 4, 5}},
      {"from the origin: straight line", {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, 30.0f, {2, 0, 0}},
      {"to the origin: straight line", {4, 0, 0}, {0, 0, 0}, {0, 0, 0}, 30.0f, {2, 0, 0}},
      {"same direction: straight line", {2, 0, 0}, {6, 0, 0}, {0, 0, 0}, 30.0f, {4, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RigWorld s;
    Camera::CameraFollower* rig = s.MakeRig(c.rig, s.MakeLine(c.line));
    rig->AddPosition = c.addPosition;
    rig->FollowSpeed = c.followSpeed;
    s.Frames(1);
    EXPECT_THAT(rig->GetTransform().Position(), VecNear(c.expected));
  }
}

// Opposite directions have no single plane to turn in, so the test fixes only what holds for any
// perpendicular axis: the length, halfway between 4 and 8, and x = 0. How y and z share that
// length is left open.
TEST(CameraFollowerTest, OppositeDirectionsTurnAboutSomeAxisPerpendicularToTheRig) {
  RigWorld s;
  Camera::CameraFollower* rig = s.MakeRig({4, 0, 0}, s.MakeLine({-8, 0, 0}));
  rig->FollowSpeed = 30.0f;  // halfway: a quarter turn, length 6
  s.Frames(1);
  const Vec3 p = rig->GetTransform().Position();
  EXPECT_NEAR(glm::length(p), 6.0f, 1e-4f);
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
}

TEST(CameraFollowerTest, RotationAndCameraDistanceAreRewrittenEveryFrameEvenAtSpeedZero) {
  RigWorld s;
  Camera::CameraFollower* rig = s.MakeRig({1, 2, 3}, s.MakeLine({0, 0, 9}));
  rig->FollowSpeed = 0.0f;
  rig->Rotate = {30, 200, 0};
  rig->DistanceFromObject = 12;
  vx::Transform& camera = rig->Object().Child(0).GetTransform();
  const vx::Quat cameraTilt = vx::FromEuler({10, 0, 0});
  // A tilt other than identity, so that a follow step resetting the camera's rotation would show.
  camera.SetLocalRotation(cameraTilt);
  // Only the first child is the camera: another child of the rig stays put.
  vx::Transform& lamp = s.world.CreateObject("Lamp", &rig->Object())->GetTransform();
  lamp.SetLocalPosition({0, 3, 0});
  s.Frames(1);
  // The first round checks the frame already run. The second checks that the values disturbed at
  // the end of the first were written again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_THAT(rig->GetTransform().Euler(), VecNear({30, 200, 0}, 1e-3f));
    EXPECT_THAT(camera.LocalPosition(), VecNear({0, 0, -12}));
    EXPECT_EQ(camera.LocalRotation(), cameraTilt);  // never touched
    EXPECT_EQ(lamp.LocalPosition(), Vec3(0, 3, 0));
    EXPECT_THAT(rig->GetTransform().Position(), VecNear({1, 2, 3}));
    // Someone else moves them; the next follow step puts them back.
    rig->GetTransform().SetEuler({0, 0, 0});
    camera.SetLocalPosition({5, 5, 5});
    s.Frames(1);
  }
}

// Neither flag is enough alone: Over is also set while waiting for the first tap, and Is_Stop is
// also set after a win.
TEST(CameraFollowerTest, StopsOnlyForALostStoppedLine) {
  const struct {
    const char* name;
    bool over;
    bool isStop;
    bool stops;
  } cases[] = {
      {"waiting before the first tap", true, false, false},
      {"won", false, true, false},
      {"lost and stopped", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RigWorld s;
    Basic::MainLine* line = s.MakeLine({0, 0, 20});
    Camera::CameraFollower* rig = s.MakeRig({20, 0, 0}, line);
    line->Over = c.over;
    line->Is_Stop = c.isStop;
    const Vec3 before = rig->GetTransform().Position();
    s.Frames(1);
    const Vec3 afterFirst = rig->GetTransform().Position();
    EXPECT_NE(afterFirst, before);  // the follow step ran in this frame either way
    EXPECT_EQ(rig->Following, !c.stops);
    s.Frames(1);
    // Compares two truths: a stopped rig must hold exactly the same position, and a following one
    // must have moved again.
    EXPECT_EQ(rig->GetTransform().Position() == afterFirst, c.stops);
  }
}

TEST(CameraFollowerTest, StopKillsTheFourTweensInTheFrameTheLineIsFoundStopped) {
  RigWorld s;
  Basic::MainLine* line = s.MakeLine({0, 0, 20});
  Camera::CameraFollower* rig = s.MakeRig({20, 0, 0}, line);
  auto* trigger = s.world.CreateObject("Trigger")->AddComponent<Camera::CameraTrigger>();
  trigger->SetCamera = rig;
  trigger->NewAddPosition = {0, 10, 0};
  trigger->NewRotate = {90, 90, 0};
  trigger->NewDistance = 5;
  trigger->NewFollowSpeed = 5;
  trigger->Ease = vx::Ease::Linear;
  trigger->NeedTime = 1.0f;
  // Called directly, so no physics contact is needed to start the tweens.
  trigger->OnTriggerEnter(*line->GetComponent<vx::Collider>());
  // Half of NeedTime, so all four tweens are caught midway.
  s.Frames(30);
  ASSERT_TRUE(rig->Following);
  ASSERT_TRUE(rig->DoPos->IsRunning());

  line->Is_Stop = true;  // Over is still set from the waiting state: a lost, stopped line
  const Vec3 rigBefore = rig->GetTransform().Position();
  s.Frames(1);
  EXPECT_FALSE(rig->Following);
  EXPECT_NE(rig->GetTransform().Position(), rigBefore);  // this frame's follow step still ran
  // Pointers let the loop inspect the rig's own handles rather than copies of them.
  for (const auto* tween : {&rig->DoPos, &rig->DoRot, &rig->DoDis, &rig->DoSpe}) EXPECT_FALSE((*tween)->IsRunning());

  // The fields keep the values they had reached; rig and camera stand still.
  const Vec3 add = rig->AddPosition, rotate = rig->Rotate;
  const float distance = rig->DistanceFromObject, speed = rig->FollowSpeed;
  // Linear easing towards y = 10 is near 5 after 30 of 60 frames. A frame adds about 0.17, so the
  // bounds allow for a step more or less.
  EXPECT_GT(add.y, 4.0f);
  EXPECT_LT(add.y, 6.0f);
  const Vec3 rigStopped = rig->GetTransform().Position();
  const Vec3 cameraStopped = rig->Object().Child(0).GetTransform().Position();
  // Long enough for the 1 s tweens to have finished, so one that survived would have changed its
  // field.
  s.Frames(30);
  EXPECT_EQ(rig->AddPosition, add);
  EXPECT_EQ(rig->Rotate, rotate);
  EXPECT_EQ(rig->DistanceFromObject, distance);
  EXPECT_EQ(rig->FollowSpeed, speed);
  EXPECT_EQ(rig->GetTransform().Position(), rigStopped);
  EXPECT_EQ(rig->Object().Child(0).GetTransform().Position(), cameraStopped);
}

TEST(CameraFollowerTest, AnOffSwitchedFollowerKeepsTheTweenedValuesForWhenItResumes) {
  RigWorld s;
  Basic::MainLine* line = s.MakeLine({0, 0, 20});
  Camera::CameraFollower* rig = s.MakeRig({20, 0, 0}, line);
  // Switching the flag off by hand pauses only the follow step; unlike a lost line, it leaves
  // tweens running.
  rig->Following = false;
  *rig->DoDis = s.tweens.To(*rig, &Camera::CameraFollower::DistanceFromObject, 10.0f, 0.5f);
  const Vec3 still = rig->GetTransform().Position();
  // The tween's full 0.5 s, so the distance has arrived at 10 although the rig has not moved.
  s.Frames(30);
  EXPECT_EQ(rig->GetTransform().Position(), still);
  EXPECT_EQ(rig->DistanceFromObject, 10.0f);
  rig->Following = true;
  s.Frames(1);
  EXPECT_THAT(rig->Object().Child(0).GetTransform().LocalPosition(), VecNear({0, 0, -10}));
}

TEST(CameraFollowerTest, ACopiedRigHasNoHandleToTheOriginalsTweens) {
  RigWorld s;
  Camera::CameraFollower* rig = s.MakeRig({20, 0, 0}, s.MakeLine({0, 0, 20}));
  *rig->DoSpe = s.tweens.To(*rig, &Camera::CameraFollower::FollowSpeed, 5.0f, 1.0f);
  vx::SceneObject* copy = s.world.Copy(rig->Object());
  // No frame runs between the start and the check, so only this Kill could end the original's
  // tween, which it would if the copy shared the handle.
  copy->GetComponent<Camera::CameraFollower>()->DoSpe->Kill();
  EXPECT_TRUE(rig->DoSpe->IsRunning());
}

}  // namespace
}  // namespace VornexTemplate::test
