#include "game/Camera/RigWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"
#include "game/Basic/LineBase.h"
#include "support/VecNear.h"

namespace VornexTemplate::test {
namespace {

using vx::Vec3;
using vx::test::VecNear;

// A platform at local (3, 5, 4) under a course object, the line standing one
// unit above it, a camera rig, a landing-effect template and, optionally, the
// menu's preview song. Built in one scope, as a scene file is.
struct PlatformWorld : RigWorld {
  explicit PlatformWorld(bool controlledByUI, bool withMusic = true) {
    vx::World::BuildScope scope(world);
    land = world.CreateTemplate("Land Effect");
    line = MakeLine({3, 6, 4});
    body = line->Object().AddComponent<vx::Rigidbody>();
    line->mainObjects.LandEffect = land;
    follower = MakeRig({0, 10, -10}, line);
    line->mainObjects.MainCamera = mainCamera;
    vx::SceneObject* course = world.CreateObject("Course");
    vx::SceneObject* p = world.CreateObject("Start Platform", course);
    p->GetTransform().SetLocalPosition({3, 5, 4});
    platform = p->AddComponent<Basic::LineBase>();
    platform->ControlledByUI = controlledByUI;
    platform->DownRotation = {0, 45, 0};
    if (withMusic) {
      music = world.CreateObject("Preview Song");
      music->SetTag("DontDestroyOnLoad");
      music->AddComponent<vx::AudioSource>();
    }
  }
  // Copies of the landing effect in the scene now.
  std::vector<vx::SceneObject*> Effects() const {
    std::vector<vx::SceneObject*> out;
    for (size_t i = 0; i < world.RootCount(); ++i)
      if (world.Root(i).Name() == "Land Effect") out.push_back(&world.Root(i));
    return out;
  }

  vx::SceneObject* land = nullptr;
  Basic::MainLine* line = nullptr;
  vx::Rigidbody* body = nullptr;
  Camera::CameraFollower* follower = nullptr;
  Basic::LineBase* platform = nullptr;
  vx::Weak<vx::SceneObject> music;
};

TEST(LineBaseTest, HoldsTheLineAndSwitchesTheFollowerOffUntilLaunched) {
  // What a platform left at its defaults does: launched by its button.
  const Basic::LineBase defaults;
  EXPECT_TRUE(defaults.ControlledByUI);
  EXPECT_EQ(defaults.DownTime, 1.5f);
  EXPECT_EQ(defaults.DownValue, 2.0f);
  EXPECT_EQ(defaults.LandEffectDeviation, 0.5f);
  EXPECT_EQ(defaults.DownRotation, Vec3(0, 0, 0));
  PlatformWorld s(true);
  EXPECT_EQ(s.platform->MainLine.Get(), s.line);
  EXPECT_THAT(s.platform->DownPosition, VecNear({0, 2.99f, 0}));  // x and z go to 0
  s.Frames(1);
  EXPECT_FALSE(s.line->Enabled());
  EXPECT_TRUE(s.body->IsKinematic);
  EXPECT_EQ(s.line->Object().Parent(), &s.platform->Object());
  EXPECT_THAT(s.line->GetTransform().Position(), VecNear({3, 6, 4}));  // the world pose is kept
  EXPECT_FALSE(s.follower->Enabled());
  EXPECT_TRUE(s.music);  // still playing while the line waits
}

// Tweens started on the platform or on the line after the line's creation
// cleared the library stop when the platform is created; others run on.
TEST(LineBaseTest, CreationKillsTheTweensOnThePlatformAndTheLineOnly) {
  RigWorld s;
  Basic::MainLine* line = s.MakeLine({0, 1, 0});
  vx::SceneObject* platform = s.world.CreateObject("Start Platform");
  vx::SceneObject* other = s.world.CreateObject("Other");
  const vx::TweenHandle onPlatform = s.tweens.MoveTo(platform->GetTransform(), {0, -5, 0}, 2.0f);
  const vx::TweenHandle onLine = s.tweens.RotateLocalTo(line->GetTransform(), {0, 10, 0}, 2.0f);
  const vx::TweenHandle onOther = s.tweens.MoveTo(other->GetTransform(), {0, 5, 0}, 2.0f);
  s.Frames(1);
  ASSERT_TRUE(onPlatform.IsRunning() && onLine.IsRunning() && onOther.IsRunning());
  platform->AddComponent<Basic::LineBase>();
  EXPECT_FALSE(onPlatform.IsRunning());
  EXPECT_FALSE(onLine.IsRunning());
  EXPECT_TRUE(onOther.IsRunning());
}

// The sinking target is below the platform's local height, wherever its parent stands.
TEST(LineBaseTest, SinksToBelowItsLocalHeightUnderAMovedParent) {
  RigWorld s;
  vx::SceneObject* course = s.world.CreateObject("Course");
  course->GetTransform().SetPosition({10, 7, -3});
  vx::SceneObject* p = s.world.CreateObject("Start Platform", course);
  p->GetTransform().SetLocalPosition({3, 5, 4});
  auto* platform = p->AddComponent<Basic::LineBase>();
  EXPECT_THAT(platform->DownPosition, VecNear({0, 2.99f, 0}));
}

TEST(LineBaseTest, LaunchesOnceByTheButtonOrByATapAsConfigured) {
  const struct {
    const char* name;
    bool controlledByUI;
    bool tap, space, button;
    bool launches;
  } cases[] = {
      {"UI: a tap does nothing", true, true, false, false, false},
      {"UI: space does nothing", true, false, true, false, false},
      {"UI: the button launches", true, false, false, true, true},
      {"tap: the button does nothing", false, false, false, true, false},
      {"tap: a tap launches", false, true, false, false, true},
      {"tap: space launches", false, false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformWorld s(c.controlledByUI);
    s.Frames(2);
    s.input->tap = c.tap;
    s.input->space = c.space;
    if (c.button) s.platform->LaunchBase();
    s.Frames(1);
    EXPECT_EQ(s.platform->Done, c.launches);
    EXPECT_EQ(s.platform->IsInvoking("Starting"), c.launches);
    EXPECT_EQ(s.Effects().size(), c.launches ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(s.music), !c.launches);  // the preview song ends at the launch

    if (!c.launches) continue;
    // A second launch of any kind does nothing.
    s.input->tap = s.input->space = true;
    s.platform->LaunchBase();
    s.Frames(1);
    EXPECT_EQ(s.Effects().size(), 1u);
  }
}

// The launch looks the preview song up itself: a tap in the level's very first
// frame comes before any tick of the platform has found it.
TEST(LineBaseTest, ATapInTheFirstFrameStillEndsThePreviewSong) {
  PlatformWorld s(false);
  s.input->tap = true;
  s.Frames(1);
  EXPECT_TRUE(s.platform->Done);
  EXPECT_FALSE(s.music);
}

TEST(LineBaseTest, SinksTurnsTheLineAndPlacesTheLaunchEffect) {
  PlatformWorld s(false);
  s.Frames(1);
  s.input->tap = true;
  s.Frames(45);  // halfway through the default 1.5 s
  const Vec3 halfway = s.platform->GetTransform().LocalPosition();
  EXPECT_LT(halfway.y, 5.0f);
  EXPECT_GT(halfway.y, 2.99f);

  const std::vector<vx::SceneObject*> effects = s.Effects();
  ASSERT_EQ(effects.size(), 1u);
  // The line's offset inside the platform (0, 1, 0), raised by 0.5, taken as a world position.
  EXPECT_THAT(effects[0]->GetTransform().Position(), VecNear({0, 1.5f, 0}));
  EXPECT_THAT(effects[0]->GetTransform().Euler(), VecNear({90, 0, 0}, 1e-3f));

  s.Frames(45);  // the launch frame and 89 more: 1.5 s of tween steps
  EXPECT_THAT(s.platform->GetTransform().LocalPosition(), VecNear({0, 2.99f, 0}));
  EXPECT_THAT(s.line->GetTransform().LocalEuler(), VecNear({0, 45, 0}, 1e-3f));
  s.Frames(3 * 60 - 90 - 2);
  EXPECT_EQ(s.Effects().size(), 1u);
  s.Frames(3);
  EXPECT_TRUE(s.Effects().empty());  // destroyed 3 s after the launch
}

// Halfway through the default 1.5 s (default ease: 3/4 of the way) the
// platform is 3/4 of the way down and the line 3/4 of the way round, the
// short way: from yaw 90 to 350 it turns back through 0, not forward through 180.
TEST(LineBaseTest, HalfwayTheLineHasTurnedTheShortWayAndThePlatformSunkByTheEase) {
  const struct {
    float downYaw;
    float halfwayYaw;
  } cases[] = {{350.0f, 15.0f}, {200.0f, 172.5f}, {-100.0f, 217.5f}};
  const float eased = vx::ApplyEase(vx::kDefaultEase, 0.5f);
  ASSERT_FLOAT_EQ(eased, 0.75f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.downYaw);
    PlatformWorld s(false);
    s.platform->DownRotation = {0, c.downYaw, 0};
    s.Frames(1);
    EXPECT_THAT(s.line->GetTransform().LocalEuler(), VecNear({0, 90, 0}, 1e-3f));
    s.input->tap = true;
    s.Frames(45);  // the launch frame and 44 more: 0.75 s of tween steps
    EXPECT_THAT(s.line->GetTransform().LocalEuler(), VecNear({0, c.halfwayYaw, 0}, 1e-3f));
    EXPECT_THAT(s.platform->GetTransform().LocalPosition(),
                VecNear({3 - 3 * eased, 5 - 2.01f * eased, 4 - 4 * eased}, 1e-4f));
  }
}

TEST(LineBaseTest, LetsTheLineGoAfterDownTimeFacingItsFirstHeading) {
  PlatformWorld s(false);
  s.platform->DownTime = 0.5f;
  s.Frames(1);
  s.input->tap = true;
  s.Frames(1);
  // Until the release the line ignores taps: the launching one did not start it either.
  int held = 1;
  while (!s.line->Enabled() && held < 60) {
    s.input->tap = true;
    s.Frames(1);
    ++held;
    EXPECT_FALSE(s.line->start);
  }
  EXPECT_EQ(held, 31);  // the launch frame and 30 more: 0.5 s
  EXPECT_EQ(s.line->Object().Parent(), nullptr);
  EXPECT_THAT(s.line->GetTransform().Position(), VecNear({0, 3.99f, 0}));  // where the sunk platform left it
  EXPECT_THAT(s.line->GetTransform().Euler(), VecNear(s.line->mainObjects.TurnForward1, 1e-3f));  // not DownRotation
  EXPECT_FALSE(s.body->IsKinematic);
  EXPECT_TRUE(s.follower->Enabled());
  EXPECT_EQ(s.platform->Object().ChildCount(), 0u);

  s.Frames(1);
  EXPECT_FALSE(s.line->start);
  s.input->tap = true;
  s.Frames(1);
  EXPECT_TRUE(s.line->start);  // the next tap starts the run
}

TEST(LineBaseTest, LaunchesWithoutMusicEffectOrFollower) {
  PlatformWorld s(false, /*withMusic=*/false);
  s.line->mainObjects.LandEffect.Reset();
  s.line->mainObjects.MainCamera.Reset();
  s.platform->DownTime = 0.25f;
  s.Frames(1);
  EXPECT_TRUE(s.follower->Enabled());  // not found, so not switched
  s.input->tap = true;
  s.Frames(20);
  EXPECT_TRUE(s.platform->Done);
  EXPECT_TRUE(s.Effects().empty());
  EXPECT_TRUE(s.line->Enabled());
  EXPECT_EQ(s.line->Object().Parent(), nullptr);
}

}  // namespace
}  // namespace VornexTemplate::test
