/*
 * Runs the scenery motions frame by frame and compares poses at worked-out moments: the transform
 * animation with its three channels, the keyframe chains for position, rotation and scale, the
 * launcher and the animator player. A motion begins by a direct call, by song time or by the line
 * entering a component, and from then on the world's frames carry it forward. Sixty frames make
 * one second, so frame counts in the tests stand for times. The count of running tweens shows when
 * a motion has ended or was not begun.
 */
#include "SceneryWorld.h"

#include "engine/core/Reflection.h"
#include "engine/render/Animator.h"
#include "engine/tween/Ease.h"
#include "game/Animations/AnimationLauncher.h"
#include "game/Animations/AnimatorPlayer.h"
#include "game/Animations/MovingPosMax.h"
#include "game/Animations/RatateMax.h"
#include "game/Animations/ScaleMax.h"
#include "game/Animations/TransformAnimation.h"
#include "support/VecNear.h"

#include <cmath>
#include <functional>

namespace VornexTemplate::Animations::test {
namespace {

using vx::Vec3;
using vx::test::VecNear;

// Degrees from b to a the short way round, in [0, 180].
float AngleBetween(float a, float b) {
  // Taking the remainder first removes full turns. For 350 and 10 the difference is 340, more than
  // half a turn, so the result is 360 - 340 = 20.
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// ---- transform animation ----------------------------------------------------

struct AnimatedBox : SceneryWorld {
  // The three channels get different times, 1, 0.5 and 2 seconds, so that one look at the box can
  // tell them apart. All are linear, which keeps the expected values simple: y climbs from 0 to 6
  // at 0.1 a frame.
  AnimatedBox() {
    box = world.CreateObject("Box");
    box->GetTransform().SetPosition({4, 0, 0});
    animation = box->AddComponent<TransformAnimation>();
    animation->Position = {.Position = {4, 6, 0}, .Ease = vx::Ease::Linear, .Time = 1};
    animation->Rotation = {.Rotation = {0, 90, 0}, .Ease = vx::Ease::Linear, .Time = 0.5f};
    animation->Scale = {.Scale = {3, 3, 3}, .Ease = vx::Ease::Linear, .Time = 2};
  }
  vx::Transform& T() { return box->GetTransform(); }
  vx::SceneObject* box = nullptr;
  TransformAnimation* animation = nullptr;
};

TEST(TransformAnimationTest, LaunchByTimeAtZeroMovesInTheFirstFrameBeforeTheSongStarts) {
  AnimatedBox s;
  s.animation->LaunchByTime = true;
  // The wait is left at its default and the song is not started. One frame both launches the
  // channel and moves it by its first step, 6 / 60 = 0.1.
  s.Frames(1);
  EXPECT_TRUE(s.animation->PositionLaunched());
  EXPECT_NEAR(s.T().Position().y, 0.1f, 1e-4f);
}

TEST(TransformAnimationTest, LaunchByTimeWaitsForTheSongPosition) {
  AnimatedBox s;
  s.animation->LaunchByTime = true;
  s.animation->WaitTime = 0.5f;
  s.line->start_audio->Play();
  // Twenty frames are about 0.33 s of song, short of the 0.5 s wait; forty are about 0.67 s and
  // past it.
  s.Frames(20);
  EXPECT_FALSE(s.animation->PositionLaunched());
  EXPECT_EQ(s.T().Position(), Vec3(4, 0, 0));
  s.Frames(20);
  EXPECT_TRUE(s.animation->PositionLaunched());
  // The slowest channel, scale, needs 2 s after the launch at about 0.5 s. These frames bring the
  // total to about 2.67 s, when all three have arrived.
  s.Frames(120);
  EXPECT_EQ(s.T().Position(), Vec3(4, 6, 0));
  EXPECT_THAT(s.T().Euler(), VecNear({0, 90, 0}, 1e-3f));
  EXPECT_EQ(s.T().LocalScale(), Vec3(3, 3, 3));
}

TEST(TransformAnimationTest, WithoutLaunchByTimeOnlyACallLaunchesAndOnlyOnce) {
  AnimatedBox s;
  s.Frames(120);
  EXPECT_EQ(s.T().Position(), Vec3(4, 0, 0));
  s.animation->LaunchAnimation();
  // At 0.5 s the position is half way (3 of 6), the rotation has just finished, and the scale is a
  // quarter of the way: 1 + 2 * 0.25 = 1.5.
  s.Frames(30);
  // Channels run side by side, each with its own time.
  EXPECT_NEAR(s.T().Position().y, 3.0f, 1e-4f);
  EXPECT_THAT(s.T().Euler(), VecNear({0, 90, 0}, 1e-3f));
  EXPECT_NEAR(s.T().LocalScale().x, 1.5f, 1e-4f);
  s.Frames(90);
  // The box is moved away by hand once every channel is done. If the second launch did start a
  // tween, the box would be pulled back to (4, 6, 0).
  s.T().SetPosition({0, 0, 0});
  s.animation->LaunchAnimation();
  s.Frames(60);
  EXPECT_EQ(s.T().Position(), Vec3(0, 0, 0));
  EXPECT_EQ(s.tweens.RunningCount(), 0u);
}

// A scene without a line (a menu, a test scene) has no song to time by.
TEST(TransformAnimationTest, LaunchByTimeWithoutALineWaitsQuietly) {
  // The world is put together by hand because SceneryWorld brings a line with it.
  vx::World world;
  world.AddSubsystem<vx::Tweens>();
  vx::SceneObject* box = world.CreateObject("Box");
  auto* animation = box->AddComponent<TransformAnimation>();
  animation->LaunchByTime = true;
  animation->Position.Position = {0, 5, 0};
  for (int i = 0; i < 5; ++i) world.Frame(SceneryWorld::kFrame);
  EXPECT_FALSE(animation->PositionLaunched());
  EXPECT_EQ(box->GetTransform().Position(), Vec3(0, 0, 0));
}

TEST(TransformAnimationTest, UntouchedTargetsJumpToTheOriginZeroRotationAndUnitScale) {
  SceneryWorld s;
  vx::SceneObject* box = s.world.CreateObject("Box");
  box->GetTransform().SetPosition({1, 2, 3});
  box->GetTransform().SetEuler({10, 20, 30});
  box->GetTransform().SetLocalScale({5, 5, 5});
  // No target or time is set, so this pins down the defaults: position and rotation go to zero,
  // scale to one, and all of them arrive within a single frame.
  box->AddComponent<TransformAnimation>()->LaunchAnimation();
  s.Frames(1);
  EXPECT_EQ(box->GetTransform().Position(), Vec3(0, 0, 0));
  EXPECT_THAT(box->GetTransform().Euler(), VecNear({0, 0, 0}, 1e-3f));
  EXPECT_EQ(box->GetTransform().LocalScale(), Vec3(1, 1, 1));
}

TEST(TransformAnimationTest, DisabledChannelsStayUnlaunchedAndCanLaunchLater) {
  AnimatedBox s;
  s.animation->EnablePosition = s.animation->EnableRotation = s.animation->EnableScale = false;
  s.animation->LaunchAnimation();
  s.Frames(60);
  // A channel that is switched off must not count as launched, or the later launch below would be
  // refused.
  EXPECT_FALSE(s.animation->PositionLaunched() || s.animation->RotationLaunched() || s.animation->ScaleLaunched());
  EXPECT_EQ(s.T().Position(), Vec3(4, 0, 0));
  s.animation->EnableScale = true;
  // The latch is kept for each channel, not for the whole component, so a second call can still
  // launch the scale while the position stays as it was.
  s.animation->LaunchAnimation();
  EXPECT_TRUE(s.animation->ScaleLaunched());
  EXPECT_FALSE(s.animation->PositionLaunched());
}

TEST(TransformAnimationTest, LocalSpaceAndTheShortestTurn) {
  AnimatedBox s;
  vx::SceneObject* parent = s.world.CreateObject("Turntable");
  parent->GetTransform().SetPosition({0, 10, 0});
  s.box->SetParent(parent, false);
  // The local pose is written out in full after the change of parent, so the test does not depend
  // on what SetParent keeps.
  s.T().SetLocalPosition({0, 0, 0});
  s.T().SetLocalEuler({0, 350, 0});
  parent->GetTransform().SetEuler({0, 45, 0});  // local and world differ in both position and rotation
  s.animation->Position = {.Position = {1, 0, 0}, .Ease = vx::Ease::Linear, .Time = 1, .SpaceWorld = false};
  s.animation->Rotation = {.Rotation = {0, 10, 0}, .Ease = vx::Ease::Linear, .Time = 1, .SpaceWorld = false};
  s.animation->LaunchAnimation();
  // From 350 to 10 the short way is 20 degrees forward, so half the time gives 360, the same as 0.
  // Plain interpolation of the numbers would give 180.
  s.Frames(30);
  EXPECT_LT(AngleBetween(s.T().LocalEuler().y, 0.0f), 1e-3f);  // halfway through 0, not through 180
  s.Frames(30);
  EXPECT_THAT(s.T().LocalPosition(), VecNear({1, 0, 0}));
  EXPECT_NEAR(s.T().LocalEuler().y, 10.0f, 1e-3f);
}

// ---- keyframe chains ----------------------------------------------------------

// Each kind, under a parent that is moved, turned or scaled so that world and
// local poses differ: an eased step, its wait, a step of time 0, the last wait.
TEST(KeyframeChainTest, StepsPlayOneAfterAnotherWithTheirWaits) {
  struct Steps {
    Vec3 a, b;      // the two steps' poses
    vx::Ease ease;  // of the first step
  };
  const struct {
    const char* name;
    // This pose comes about only after make has moved or turned the parent, as the box itself
    // stays at its local origin. The chain must therefore be made before the start pose is
    // checked.
    Vec3 start;  // the pose read before the chain runs
    std::function<Vec3(const vx::Transform&)> read;
    std::function<vx::Component*(SceneryWorld&, vx::SceneObject*, const Steps&)> make;
    bool angles;
  } cases[] = {
      {"MovingPosMax",
       {0, 5, 0},
       [](const vx::Transform& t) { return t.Position(); },
       [](SceneryWorld& s, vx::SceneObject* box, const Steps& p) -> vx::Component* {
         box->Parent()->GetTransform().SetPosition({0, 5, 0});
         auto* c = s.Make<MovingPosMax>();
         c->AnimationObject = box;
         // Here Ease comes before PosTime, but in the other two kinds it comes after. Designated
         // initializers must follow the order of declaration, so these lines cannot be copied from
         // one kind to another unchanged.
         c->Position = {{.Pos = p.a, .Ease = p.ease, .PosTime = 1, .WaitTime = 0.5f},
                        {.Pos = p.b, .Ease = vx::Ease::Linear, .PosTime = 0, .WaitTime = 2}};
         return c;
       },
       false},
      {"RatateMax",
       {0, 45, 0},
       [](const vx::Transform& t) { return t.Euler(); },
       [](SceneryWorld& s, vx::SceneObject* box, const Steps& p) -> vx::Component* {
         box->Parent()->GetTransform().SetEuler({0, 45, 0});
         auto* c = s.Make<RatateMax>();
         c->AnimationObject = box;
         c->Rotate = {{.Rot = p.a, .PosTime = 1, .Ease = p.ease, .WaitTime = 0.5f},
                      {.Rot = p.b, .PosTime = 0, .Ease = vx::Ease::Linear, .WaitTime = 2}};
         return c;
       },
       true},
      {"ScaleMax",
       {1, 1, 1},
       [](const vx::Transform& t) { return t.LocalScale(); },
       [](SceneryWorld& s, vx::SceneObject* box, const Steps& p) -> vx::Component* {
         // The parent's scale of 2 must not show in the result: this kind is read and driven in
         // local scale, which starts at 1.
         box->Parent()->GetTransform().SetLocalScale({2, 2, 2});
         auto* c = s.Make<ScaleMax>();
         c->AnimationObject = box;
         c->Sca = {{.Scale = p.a, .PosTime = 1, .Ease = p.ease, .WaitTime = 0.5f},
                   {.Scale = p.b, .PosTime = 0, .Ease = vx::Ease::Linear, .WaitTime = 2}};
         return c;
       },
       false},
  };
  // The rows are matched to the cases by index, so both arrays must keep the same order and
  // length.
  const Steps steps[] = {{{0, 5, 6}, {2, 5, 6}, vx::Ease::InQuad},        // MovingPosMax
                         {{0, 125, 0}, {0, 160, 0}, vx::Ease::OutCubic},  // RatateMax
                         {{3, 3, 3}, {0.5f, 0.5f, 0.5f}, vx::Ease::InCubic}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const Steps& p = steps[i];
    SCOPED_TRACE(c.name);
    SceneryWorld s;
    vx::SceneObject* parent = s.world.CreateObject("Parent");
    vx::SceneObject* box = s.world.CreateObject("Box", parent);
    vx::Component* chain = c.make(s, box, p);
    const auto expect = [&](const Vec3& expected) {
      const Vec3 got = c.read(box->GetTransform());
      for (int k = 0; k < 3; ++k) {
        // Angles are compared the short way round, since one rotation can be read back as
        // different numbers, such as 0 and 360.
        if (c.angles)
          EXPECT_LT(AngleBetween(got[k], expected[k]), 1e-2f) << k;
        else
          EXPECT_NEAR(got[k], expected[k], 1e-4f) << k;
      }
    };
    expect(c.start);
    s.EnterLine(*chain);
    s.Frames(30);
    // Half of the first step's time gives the ease's middle value, not half the way. InQuad gives
    // 0.25, so z is 1.5 of 6; OutCubic gives 0.875, so the angle is 45 + 80 * 0.875 = 115; InCubic
    // gives 0.125, so the scale is 1.25.
    expect(c.start + (p.a - c.start) * vx::ApplyEase(p.ease, 0.5f));
    // That makes 89 frames, one short of the 1 s step plus its 0.5 s wait, so the box must still
    // rest at the first pose.
    s.Frames(59);  // 1.48 s: the first wait
    expect(p.a);
    s.Frames(1);  // 1.5 s: a PosTime of 0 jumps at the step's start
    expect(p.b);
    // The wait after the last step only lengthens the sequence.
    s.Frames(119);
    // The chain lasts 1 + 0.5 + 0 + 2 = 3.5 s, or 210 frames. At frame 209 it still counts as one
    // running tween, and the next frame ends it.
    EXPECT_EQ(s.tweens.RunningCount(), 1u);
    s.Frames(1);
    EXPECT_EQ(s.tweens.RunningCount(), 0u);
  }
}

TEST(KeyframeChainTest, EachKindDrivesItsPose) {
  SceneryWorld s;
  vx::SceneObject* parent = s.world.CreateObject("Turned Parent");
  parent->GetTransform().SetEuler({0, 45, 0});
  vx::SceneObject* box = s.world.CreateObject("Box", parent);
  // The start is set as a world angle. Under a parent turned by 45 degrees, a chain that worked
  // with local angles would end somewhere other than 10.
  box->GetTransform().SetEuler({0, 350, 0});
  auto* turn = s.Make<RatateMax>();
  turn->AnimationObject = box;
  turn->Rotate = {{.Rot = {0, 10, 0}, .PosTime = 1, .Ease = vx::Ease::Linear}};
  auto* shrink = s.Make<ScaleMax>();
  shrink->AnimationObject = box;
  // A step left at its defaults shrinks the box to nothing: its target scale is zero, and it gets
  // there within the second that this test runs.
  shrink->Sca = {ScaleMax::Max{}};  // left at its defaults
  s.EnterLine(*turn);
  s.EnterLine(*shrink);
  s.Frames(30);
  // 350 to 10 turns 20 degrees: halfway is 0, not 180.
  EXPECT_LT(AngleBetween(box->GetTransform().Euler().y, 0.0f), 1e-3f);
  s.Frames(30);
  EXPECT_NEAR(box->GetTransform().Euler().y, 10.0f, 1e-3f);  // world angles under the turned parent
  EXPECT_EQ(box->GetTransform().LocalScale(), Vec3(0, 0, 0));
}

TEST(KeyframeChainTest, ASecondEntryRunsASecondChainAlongsideAndEmptyOrObjectlessChainsDoNothing) {
  SceneryWorld s;
  vx::SceneObject* box = s.world.CreateObject("Box");
  auto* chain = s.Make<MovingPosMax>();
  chain->AnimationObject = box;
  chain->Position = {{.Pos = {0, 10, 0}, .Ease = vx::Ease::Linear, .PosTime = 1}};
  s.EnterLine(*chain);
  s.Frames(30);
  // The second entry comes when the first chain is half way, and it does not replace it. The first
  // ends at 1 s, leaving one tween, and the second at 1.5 s, both at the same target.
  s.EnterLine(*chain);
  EXPECT_EQ(s.tweens.RunningCount(), 2u);
  s.Frames(30);
  EXPECT_EQ(s.tweens.RunningCount(), 1u);
  s.Frames(30);
  EXPECT_EQ(box->GetTransform().Position(), Vec3(0, 10, 0));

  auto* empty = s.Make<MovingPosMax>("Empty");
  // One chain has an object but no steps, the other a step but no object. Entering either must
  // leave the box alone, which the pose and the unit scale below confirm.
  empty->AnimationObject = box;
  auto* objectless = s.Make<ScaleMax>("No Object");
  objectless->Sca = {ScaleMax::Max{}};
  s.EnterLine(*empty);
  s.EnterLine(*objectless);
  s.Frames(5);
  EXPECT_EQ(box->GetTransform().Position(), Vec3(0, 10, 0));
  EXPECT_EQ(box->GetTransform().LocalScale(), Vec3(1, 1, 1));
}

TEST(KeyframeChainTest, StepRecordsKeepTheirFieldOrder) {
  // Reads the field names in the order the layout holds them, so a renamed, added or swapped field
  // fails the comparison.
  const auto names = [](const vx::RecordLayout& layout) {
    std::vector<std::string> out;
    for (const auto& f : layout.fields) out.push_back(f.name);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(vx::LayoutOf<MovingPosMax::Max>()), (V{"Pos", "Ease", "PosTime", "WaitTime"}));
  EXPECT_EQ(names(vx::LayoutOf<RatateMax::Max>()), (V{"Rot", "PosTime", "Ease", "WaitTime"}));
  EXPECT_EQ(names(vx::LayoutOf<ScaleMax::Max>()), (V{"Scale", "PosTime", "Ease", "WaitTime"}));
}

// ---- launcher and animator player -----------------------------------------------

TEST(AnimationLauncherTest, FiresOnlyTheFirstTimeTheLineEnters) {
  SceneryWorld s;
  vx::SceneObject* box = s.world.CreateObject("Box");
  auto* animation = box->AddComponent<TransformAnimation>();
  auto* launcher = s.Make<AnimationLauncher>();
  launcher->onTriggerEnter.AddListener(*animation, "LaunchAnimation");
  int fired = 0;
  // The listeners run before the launcher counts as fired.
  vx::EventList::SetObserver([&fired, launcher](const vx::EventList&) {
    ++fired;
    EXPECT_FALSE(launcher->Fired());
  });
  // Something other than the line must neither fire the launcher nor use up its single shot, as
  // the entry after it still has to work.
  s.EnterStranger(*launcher);
  EXPECT_FALSE(launcher->Fired());
  s.EnterLine(*launcher);
  s.EnterLine(*launcher);  // as after a revival before it
  vx::EventList::SetObserver(nullptr);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(animation->PositionLaunched());

  // With no listeners the launcher still counts as fired, so the latch depends on the entry and
  // not on there being something to call.
  auto* silent = s.Make<AnimationLauncher>("Silent");
  s.EnterLine(*silent);
  EXPECT_TRUE(silent->Fired());
}

TEST(AnimatorPlayerTest, HoldsItsAnimatorsFromTheStartUntilTheLineEnters) {
  SceneryWorld s;
  auto clip = std::make_unique<vx::AnimationClip>(
      "Spin", std::vector<vx::PoseKey>{{.time = 0}, {.time = 1, .position = {0, 1, 0}}}, false);
  auto* windmill = s.world.CreateObject("Windmill")->AddComponent<vx::Animator>();
  // The animator gets a plain pointer, so the clip must stay alive for as long as frames are run.
  windmill->clip = clip.get();
  auto* player = s.Make<AnimatorPlayer>();
  // The empty entry stands for a slot with no animator in it. It must be passed over both when the
  // animators are held at the start and when they are enabled.
  player->Animators = {windmill, nullptr};
  s.Frames(30);
  EXPECT_FALSE(windmill->Enabled());
  EXPECT_EQ(windmill->PlaybackTime(), 0.0f);
  s.EnterLine(*player);
  // The half second before the entry does not count towards playback: after these 30 frames the
  // time is 0.5 s, not 1 s.
  s.Frames(30);
  EXPECT_TRUE(windmill->Enabled());
  EXPECT_NEAR(windmill->PlaybackTime(), 0.5f, 1e-4f);
  s.EnterLine(*player);  // no latch; enabling again changes nothing
  EXPECT_TRUE(windmill->Enabled());

  // A player without animators has nothing to hold or enable. No value is checked here; the test
  // only needs the start and the entry to run through.
  auto* empty = s.Make<AnimatorPlayer>("Empty");
  s.Frames(1);
  s.EnterLine(*empty);
}

}  // namespace
}  // namespace VornexTemplate::Animations::test
