#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

struct CameraFixture : ::testing::Test {
  World world;
  Camera* camera = nullptr;
  void SetUp() override {
    SceneObject* o = world.CreateObject("camera");
    camera = o->AddComponent<Camera>();
    camera->aspect = 4.0f / 3.0f;
  }
};

// The scene is left-handed with +z forward: a point to the right (+x) of a camera
// looking down +z must land right of centre, above (+y) above centre, in front at z > 0.
TEST_F(CameraFixture, LeftHandedViewPutsPlusXOnTheRight) {
  for (bool ortho : {false, true}) {
    camera->orthographic = ortho;
    const Vec3 right = camera->WorldToViewportPoint({1, 0, 5});
    const Vec3 up = camera->WorldToViewportPoint({0, 1, 5});
    EXPECT_GT(right.x, 0.5f) << "orthographic " << ortho;
    EXPECT_NEAR(right.y, 0.5f, 1e-5f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(right.z, 5.0f, 1e-4f);
  }
  // Turned to face +x (Euler y 90), a point on +x is dead ahead and +z is to the left.
  camera->orthographic = false;
  camera->GetTransform().SetEuler({0, 90, 0});
  const Vec3 ahead = camera->WorldToViewportPoint({5, 0, 0});
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
  EXPECT_LT(camera->WorldToViewportPoint({5, 0, 1}).x, 0.5f);
  // Scale, its own or a parent's, does not change what it sees.
  const Mat4 unscaled = camera->ViewProjectionMatrix();
  camera->GetTransform().SetLocalScale({2, 3, 0.5f});
  const Mat4 scaled = camera->ViewProjectionMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(scaled[c][r], unscaled[c][r], 1e-5f);
}

TEST_F(CameraFixture, PerspectiveShrinksWithDistanceOrthographicDoesNot) {
  camera->orthographic = false;
  const float nearX = camera->WorldToViewportPoint({1, 0, 5}).x;
  const float farX = camera->WorldToViewportPoint({1, 0, 20}).x;
  EXPECT_GT(nearX, farX);
  camera->orthographic = true;
  camera->orthographicSize = 3.0f;
  EXPECT_NEAR(camera->WorldToViewportPoint({1, 0, 5}).x, camera->WorldToViewportPoint({1, 0, 20}).x, 1e-5f);
  // Orthographic size is half the view height: y = size reaches the top edge.
  EXPECT_NEAR(camera->WorldToViewportPoint({0, 3, 5}).y, 1.0f, 1e-5f);
}

// A camera that keeps the width of a 16:9 view shows, on a screen held
// upright, as far to the sides as that view does (its height grows instead);
// on a screen as wide or wider it is the plain camera.
TEST_F(CameraFixture, KeepsTheWidthOfItsShapeOnANarrowerScreenOnly) {
  const struct {
    const char* name;
    float aspect;
    bool sameWidthAsWide;  // else: the same height as the camera not keeping a width
  } cases[] = {
      {"upright phone", 9.0f / 16.0f, true}, {"16:9", 16.0f / 9.0f, false}, {"wide monitor", 21.0f / 9.0f, false}};
  for (const auto& c : cases)
    for (bool ortho : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (ortho ? ", orthographic" : ", perspective"));
      camera->orthographic = ortho;
      camera->keepWidthOfAspect = 0.0f;
      camera->aspect = 16.0f / 9.0f;
      // The point on the right edge of the 16:9 view, and one on its top edge.
      const Vec3 right = camera->ViewportToWorldPoint({1, 0.5f, 10});
      const Vec3 top = camera->ViewportToWorldPoint({0.5f, 1, 10});
      camera->aspect = c.aspect;
      const float plainTop = camera->WorldToViewportPoint(top).y;
      camera->keepWidthOfAspect = 16.0f / 9.0f;
      if (c.sameWidthAsWide) {
        EXPECT_NEAR(camera->WorldToViewportPoint(right).x, 1.0f, 1e-4f);
        EXPECT_LT(camera->WorldToViewportPoint(top).y, plainTop);
      } else {
        EXPECT_NEAR(camera->WorldToViewportPoint(top).y, plainTop, 1e-5f);
      }
    }
}

TEST_F(CameraFixture, ViewportPointsRoundTrip) {
  camera->GetTransform().SetPosition({2, 3, -4});
  camera->GetTransform().SetEuler({30, 45, 0});
  for (bool ortho : {false, true}) {
    camera->orthographic = ortho;
    const Vec3 point{3.5f, 1.0f, 6.0f};
    const Vec3 vp = camera->WorldToViewportPoint(point);
    const Vec3 back = camera->ViewportToWorldPoint(vp);
    EXPECT_NEAR(glm::distance(back, point), 0.0f, 1e-3f) << "orthographic " << ortho;
  }
}

TEST_F(CameraFixture, ExplicitMatrixOverridesUntilDropped) {
  const Mat4 implicit = camera->ProjectionMatrix();
  EXPECT_FALSE(camera->HasExplicitProjection());
  Mat4 custom(1.0f);
  custom[0][0] = 0.25f;
  camera->SetProjectionMatrix(custom);
  camera->fieldOfView = 20.0f;  // parameter changes do not show through an explicit matrix
  EXPECT_EQ(camera->ProjectionMatrix(), custom);
  EXPECT_NE(camera->ImplicitProjectionMatrix(), implicit);
  camera->ResetProjectionMatrix();
  EXPECT_EQ(camera->ProjectionMatrix(), camera->ImplicitProjectionMatrix());

  // A copied camera keeps the parameters but not the run-time override.
  camera->SetProjectionMatrix(custom);
  SceneObject* copy = world.Copy(camera->Object());
  Camera* copied = copy->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(copied->fieldOfView, 20.0f);
  EXPECT_FALSE(copied->HasExplicitProjection());
}

// Scene files name components by type: every render component must be known by its name.
TEST(RenderComponents, AreRegisteredByTheirNames) {
  RegisterRenderComponents();
  for (const ComponentType* type : {&Camera::StaticType(), &Light::StaticType(), &MeshRenderer::StaticType(),
                                    &ParticleSystem::StaticType(), &Animator::StaticType(), &Environment::StaticType()})
    EXPECT_EQ(ComponentType::Find(type->name), type) << type->name;
}

TEST(MainCamera, IsTheFirstEnabledCameraTaggedMainCamera) {
  World world;
  EXPECT_EQ(Camera::Main(world), nullptr);
  SceneObject* untagged = world.CreateObject("other");
  untagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), nullptr);
  SceneObject* a = world.CreateObject("a");
  a->SetTag(std::string(Camera::kMainCameraTag));
  Camera* ca = a->AddComponent<Camera>();
  SceneObject* b = world.CreateObject("b");
  b->SetTag(std::string(Camera::kMainCameraTag));
  Camera* cb = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), ca);
  ca->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), cb);
  b->SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace vx
