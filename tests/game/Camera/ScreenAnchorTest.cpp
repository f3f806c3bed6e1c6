#include "RigWorld.h"

#include "game/Camera/CameraProjectionDynamicChanging.h"
#include "game/Camera/ScreenAnchor.h"

#include <cmath>

namespace VornexTemplate::test {
namespace {

// A perspective main camera with an indicator in its upper left, anchored.
struct AnchorWorld : RigWorld {
  explicit AnchorWorld(bool orthographic = false) {
    vx::SceneObject* o = world.CreateObject("Main Camera");
    o->SetTag(std::string(vx::Camera::kMainCameraTag));
    camera = o->AddComponent<vx::Camera>();
    camera->orthographic = orthographic;
    camera->fieldOfView = 55.0f;
    camera->orthographicSize = 10.0f;
    icon = world.CreateObject("Crown Icon", o);
    icon->GetTransform().SetLocalPosition({-5.2f, 2.55f, 7.0f});
    icon->GetTransform().SetLocalScale({0.55f, 0.55f, 0.55f});
    icon->AddComponent<Camera::ScreenAnchor>();
    Frames(1);
  }
  vx::Vec3 Viewport(const vx::Vec3& local) const {
    return camera->WorldToViewportPoint(icon->GetTransform().Position() + local * icon->GetTransform().LocalScale());
  }
  // On-screen height of one local unit of the icon, in viewport units.
  float Height() const { return Viewport({0, 0.5f, 0}).y - Viewport({0, -0.5f, 0}).y; }

  vx::Camera* camera = nullptr;
  vx::SceneObject* icon = nullptr;
};

TEST(ScreenAnchorTest, KeepsItsScreenPlaceAndSizeThroughProjectionChanges) {
  struct Case {
    const char* name;
    void (*change)(vx::Camera&);
  } cases[] = {
      {"orthographic", [](vx::Camera& c) { c.orthographic = true; }},
      {"wider field of view", [](vx::Camera& c) { c.fieldOfView = 70.0f; }},
      {"half-way matrix",
       [](vx::Camera& c) {
         vx::Camera o;
         o.orthographic = true;
         o.orthographicSize = c.orthographicSize;
         o.aspect = c.aspect;
         const vx::Mat4 from = c.ImplicitProjectionMatrix(), to = o.ImplicitProjectionMatrix();
         vx::Mat4 half;
         for (int i = 0; i < 4; ++i) half[i] = (from[i] + to[i]) * 0.5f;
         c.SetProjectionMatrix(half);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnchorWorld w;
    const vx::Vec3 at = w.Viewport({0, 0, 0});
    const float height = w.Height();
    EXPECT_LT(at.x, 0.2f);
    EXPECT_GT(at.y, 0.75f);
    c.change(*w.camera);
    w.Frames(1);
    const vx::Vec3 now = w.Viewport({0, 0, 0});
    EXPECT_NEAR(now.x, at.x, 1e-4f);
    EXPECT_NEAR(now.y, at.y, 1e-4f);
    EXPECT_NEAR(w.Height(), height, 1e-4f);
    EXPECT_FLOAT_EQ(w.icon->GetTransform().LocalPosition().z, 7.0f);
  }
}

TEST(ScreenAnchorTest, BackToTheStartingProjectionRestoresTheAuthoredPose) {
  AnchorWorld w;
  w.camera->orthographic = true;
  w.Frames(3);
  w.camera->orthographic = false;
  w.Frames(1);
  const vx::Transform& t = w.icon->GetTransform();
  EXPECT_NEAR(t.LocalPosition().x, -5.2f, 1e-4f);
  EXPECT_NEAR(t.LocalPosition().y, 2.55f, 1e-4f);
  EXPECT_NEAR(t.LocalScale().x, 0.55f, 1e-4f);
}

TEST(ScreenAnchorTest, OnAnotherScreenShapeItKeepsItsCornerAndShrinksOnlyWithANarrowerWidth) {
  // 720 x 1280: three quarters of its size in pixels on 1280 x 720, in units of the screen's height.
  const float upright = std::pow((9.0f / 16.0f) / (16.0f / 9.0f), 0.75f);
  const struct {
    const char* name;
    float aspect;
    float fit;                       // the layout's scale: below 1 only on a screen narrower than the authored one
    float keepWidthOfAspect = 0.0f;  // the camera's
  } cases[] = {
      // Without the anchor the icon sits far off the left edge.
      {"upright phone", 9.0f / 16.0f, upright},
      // The same place and size under a view widened to keep a 16:9 width.
      {"upright phone, the view widened", 9.0f / 16.0f, upright, 16.0f / 9.0f},
      // A wider screen keeps the authored look, measured in screen heights.
      {"wide monitor", 21.0f / 9.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnchorWorld w;
    const vx::Vec3 authored = w.Viewport({0, 0, 0});
    const float authoredHeight = w.Height();
    w.camera->aspect = c.aspect;
    w.camera->keepWidthOfAspect = c.keepWidthOfAspect;
    w.Frames(1);
    const vx::Vec3 now = w.Viewport({0, 0, 0});
    // Its distances from the left edge and from the top, in screen heights, and its size.
    EXPECT_NEAR(now.x * c.aspect, authored.x * 16.0f / 9.0f * c.fit, 1e-4f);
    EXPECT_NEAR(1.0f - now.y, (1.0f - authored.y) * c.fit, 1e-4f);
    EXPECT_NEAR(w.Height(), authoredHeight * c.fit, 1e-4f);
    EXPECT_GT(now.x, 0.0f);
    EXPECT_LT(now.x, 0.5f);
  }
}

// The levels' setup: the blend trigger changes the projection in its late
// tick, and the icon is placed after it in the same frame, so no frame shows
// it off its place.
TEST(ScreenAnchorTest, HoldsStillEveryFrameOfAProjectionBlend) {
  AnchorWorld w;
  const vx::Vec3 at = w.Viewport({0, 0, 0});
  const float height = w.Height();
  auto* blend = w.world.CreateObject("Projection Trigger")->AddComponent<Camera::CameraProjectionDynamicChanging>();
  blend->ProjectionChangeTime = 0.05f;  // half a second
  blend->ChangeProjection = true;
  for (int frame = 1; frame <= 35; ++frame) {
    w.Frames(1);
    const vx::Vec3 now = w.Viewport({0, 0, 0});
    EXPECT_NEAR(now.x, at.x, 1e-4f) << "frame " << frame;
    EXPECT_NEAR(now.y, at.y, 1e-4f) << "frame " << frame;
    EXPECT_NEAR(w.Height(), height, 1e-4f) << "frame " << frame;
  }
  EXPECT_TRUE(w.camera->orthographic);
}

TEST(ScreenAnchorTest, UnderACameraOrthographicAtItsStartItIsLeftAsAuthored) {
  AnchorWorld w(true);
  w.camera->orthographicSize = 4.0f;
  w.Frames(1);
  w.camera->orthographic = false;
  w.Frames(1);
  const vx::Transform& t = w.icon->GetTransform();
  EXPECT_EQ(t.LocalPosition(), vx::Vec3(-5.2f, 2.55f, 7.0f));
  EXPECT_EQ(t.LocalScale(), vx::Vec3(0.55f));
}

}  // namespace
}  // namespace VornexTemplate::test
