#include "RigWorld.h"

#include "game/Camera/CameraProjectionDynamicChanging.h"

#include <cmath>

namespace VornexTemplate::test {
namespace {

using Blend = Camera::CameraProjectionDynamicChanging;
using vx::Mat4;

void ExpectMatrixNear(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
}

// A main camera (perspective unless told) and one blend trigger.
struct BlendWorld : RigWorld {
  explicit BlendWorld(bool orthographic = false) {
    vx::SceneObject* o = world.CreateObject("Main Camera");
    o->SetTag(std::string(vx::Camera::kMainCameraTag));
    camera = o->AddComponent<vx::Camera>();
    camera->orthographic = orthographic;
    camera->fieldOfView = 50.0f;
    camera->orthographicSize = 8.0f;
    line = MakeLine({0, 0, 0});
    blend = MakeBlend();
  }
  Blend* MakeBlend() { return world.CreateObject("Projection Trigger")->AddComponent<Blend>(); }
  void Enter(Blend& b) { b.OnTriggerEnter(*line->GetComponent<vx::Collider>()); }
  Mat4 Implicit(bool orthographic) const {
    vx::Camera probe;
    probe.orthographic = orthographic;
    probe.fieldOfView = camera->fieldOfView;
    probe.orthographicSize = camera->orthographicSize;
    probe.aspect = camera->aspect;
    return probe.ImplicitProjectionMatrix();
  }
  // Frames until the camera's mode flips, at most `limit`.
  int FramesUntilFlip(int limit) {
    const bool start = camera->orthographic;
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (camera->orthographic != start) return i;
    }
    return -1;
  }

  vx::Camera* camera = nullptr;
  Basic::MainLine* line = nullptr;
  Blend* blend = nullptr;
};

TEST(CameraProjectionDynamicChangingTest, MatrixLerpClampsItsFactor) {
  const Mat4 from(1.0f);
  Mat4 to(0.0f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) to[c][r] = static_cast<float>(4 * r + c);
  ExpectMatrixNear(Blend::MatrixLerp(from, to, -1.0f), from);
  ExpectMatrixNear(Blend::MatrixLerp(from, to, 3.0f), to);
  const Mat4 quarter = Blend::MatrixLerp(from, to, 0.25f);
  EXPECT_FLOAT_EQ(quarter[0][0], 0.75f);      // 1 -> 0
  EXPECT_FLOAT_EQ(quarter[1][2], 0.25f * 9);  // row 2, column 1: 0 -> 9
  EXPECT_FLOAT_EQ(quarter[3][3], 1 + 0.25f * 14);
}

// Each step moves the rendered matrix a further fraction f of the way to the
// other mode's matrix: the square root of the progress toward orthographic,
// its square toward perspective.
TEST(CameraProjectionDynamicChangingTest, EachStepClosesItsCurvesFractionOfTheRemainingGap) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "to perspective" : "to orthographic");
    BlendWorld s(orthographic);
    const auto curve = [&](float t) { return orthographic ? t * t : std::sqrt(t); };
    const Mat4 target = s.Implicit(!orthographic);
    Mat4 expected = s.Implicit(orthographic);
    s.Enter(*s.blend);
    for (int step = 1; step <= 3; ++step) {
      s.Frames(1);
      const float t = step * RigWorld::kFrame / 10.0f;
      expected = Blend::MatrixLerp(expected, target, curve(t));
      ASSERT_TRUE(s.camera->HasExplicitProjection());
      ExpectMatrixNear(s.camera->ProjectionMatrix(), expected);
      EXPECT_EQ(s.camera->orthographic, orthographic);  // the flag flips only at the end
    }
  }
}

TEST(CameraProjectionDynamicChangingTest, AChangeLastsTenTimesItsTimeFactorThenFlipsTheMode) {
  const struct {
    float time;
    int frames;  // frames until the flip, the request's frame included
  } cases[] = {{1.0f, 600}, {0.5f, 300}, {0.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    BlendWorld s;
    s.blend->ProjectionChangeTime = c.time;
    s.Enter(*s.blend);
    EXPECT_NEAR(s.FramesUntilFlip(700), c.frames, 1);
    EXPECT_TRUE(s.camera->orthographic);
    EXPECT_FALSE(s.camera->HasExplicitProjection());
    ExpectMatrixNear(s.camera->ProjectionMatrix(), s.Implicit(true));
  }
}

// A change that ends in its first late tick ends for good: the camera keeps
// its new mode and its implicit matrix on the following frames.
TEST(CameraProjectionDynamicChangingTest, ATimeFactorOfZeroOrLessEndsAtOnceAndOnlyOnce) {
  for (const float time : {0.0f, -1.0f, -0.001f, 1e-6f}) {
    SCOPED_TRACE(time);
    BlendWorld s;
    s.blend->ProjectionChangeTime = time;
    s.Enter(*s.blend);
    for (int frame = 1; frame <= 10; ++frame) {
      s.Frames(1);
      EXPECT_TRUE(s.camera->orthographic) << "frame " << frame;
      EXPECT_FALSE(s.camera->HasExplicitProjection()) << "frame " << frame;
      ExpectMatrixNear(s.camera->ProjectionMatrix(), s.Implicit(true));
    }
    EXPECT_FALSE(s.blend->ChangeProjection);
  }
}

TEST(CameraProjectionDynamicChangingTest, ARequestDuringAChangeIsDroppedOneAfterItChangesBack) {
  BlendWorld s;
  s.blend->ProjectionChangeTime = 0.1f;  // 1 s
  s.Enter(*s.blend);
  s.Frames(1);
  EXPECT_FALSE(s.blend->ChangeProjection);  // taken up by the change
  s.Frames(21);
  s.Enter(*s.blend);  // dropped: the change runs on and ends on time
  // Sixty float steps of 1/60 fall a hair short of 1: the 61st step ends a 1 s change.
  EXPECT_EQ(22 + s.FramesUntilFlip(100), 61);
  s.Frames(5);
  EXPECT_TRUE(s.camera->orthographic);

  s.Enter(*s.blend);
  EXPECT_NEAR(s.FramesUntilFlip(100), 60, 1);
  EXPECT_FALSE(s.camera->orthographic);
  EXPECT_FALSE(s.camera->HasExplicitProjection());
}

TEST(CameraProjectionDynamicChangingTest, TwoConcurrentChangesEndInTheStartingMode) {
  BlendWorld s;
  Blend* second = s.MakeBlend();
  s.blend->ProjectionChangeTime = 0.1f;  // 1 s
  second->ProjectionChangeTime = 0.2f;   // 2 s, started 0.5 s later
  s.Enter(*s.blend);
  s.Frames(30);
  s.Enter(*second);
  EXPECT_EQ(30 + s.FramesUntilFlip(100), 61);
  EXPECT_TRUE(s.camera->orthographic);
  // The second change now reads orthographic and heads back to perspective.
  s.Frames(1);
  const Mat4 before = s.camera->ProjectionMatrix();
  s.Frames(1);
  const float t = 33 * RigWorld::kFrame / 2.0f;  // its 33rd step
  ExpectMatrixNear(s.camera->ProjectionMatrix(), Blend::MatrixLerp(before, s.Implicit(false), t * t));
  EXPECT_NEAR(63 + s.FramesUntilFlip(200), 150, 1);
  EXPECT_FALSE(s.camera->orthographic);
  EXPECT_FALSE(s.camera->HasExplicitProjection());
}

TEST(CameraProjectionDynamicChangingTest, AModeSwitchedElsewhereMidChangeTurnsTheChangeAround) {
  BlendWorld s;
  s.blend->ProjectionChangeTime = 0.1f;
  s.Enter(*s.blend);
  s.Frames(20);
  s.camera->orthographic = true;  // another component switches at once
  const Mat4 before = s.camera->ProjectionMatrix();
  s.Frames(1);
  const float t = 21 * RigWorld::kFrame;
  ExpectMatrixNear(s.camera->ProjectionMatrix(), Blend::MatrixLerp(before, s.Implicit(false), t * t));
  EXPECT_EQ(21 + s.FramesUntilFlip(100), 61);
  EXPECT_FALSE(s.camera->orthographic);  // flipped relative to the new mode
}

TEST(CameraProjectionDynamicChangingTest, TheTargetFollowsTheCamerasParametersAndOnlyTheLineRequests) {
  BlendWorld s;
  vx::SceneObject* stranger = s.world.CreateObject("Falling Cube");
  s.blend->OnTriggerEnter(*stranger->AddComponent<vx::BoxCollider>());
  EXPECT_FALSE(s.blend->ChangeProjection);
  s.blend->ProjectionChangeTime = 0.1f;
  s.Enter(*s.blend);
  s.Frames(30);
  s.camera->orthographicSize = 3.0f;  // as a look changer's tween would
  const Mat4 before = s.camera->ProjectionMatrix();
  s.Frames(1);
  ExpectMatrixNear(s.camera->ProjectionMatrix(),
                   Blend::MatrixLerp(before, s.Implicit(true), std::sqrt(31 * RigWorld::kFrame)));
}

}  // namespace
}  // namespace VornexTemplate::test
