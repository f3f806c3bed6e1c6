#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

namespace vx {
namespace {

// Render properties tween directly as fields of their owners. A world with
// the tween library, the render settings, a camera, a light and a material:
// every owner of a property that eases.
struct RenderScene {
  World world;
  Tweens& tweens = world.AddSubsystem<Tweens>();
  RenderSettings& settings = world.AddSubsystem<RenderSettings>();
  std::unique_ptr<Material> material = std::make_unique<Material>("glass");
  Camera* camera = world.CreateObject("camera")->AddComponent<Camera>();
  Light* light = world.CreateObject("light")->AddComponent<Light>();
};

// A float leaves y, z and w at zero in both start and end, so the four-channel checks hold for
// float cases too.
Vec4 AsVec4(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
Vec4 AsVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color AsColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// One property's tween, seen through the property as a Vec4 (floats in x).
struct PropertyCase {
  const char* name;
  // These take the scene as an argument instead of holding one, so the table can be built before
  // the scenes its cases run on.
  std::function<Vec4(RenderScene&)> read;
  std::function<void(RenderScene&, const Vec4&)> write;
  std::function<TweenHandle(RenderScene&, const Vec4& end, float duration, Ease)> tween;
  Vec4 start;
  Vec4 end;
};

// The owner of a property: the camera, the light, the material or the fog.
template <class Owner>
Owner& OwnerIn(RenderScene& s) {
  if constexpr (std::same_as<Owner, Camera>) {
    return *s.camera;
  } else if constexpr (std::same_as<Owner, Light>) {
    return *s.light;
  } else if constexpr (std::same_as<Owner, Material>) {
    return *s.material;
  } else {
    return s.settings.fog;
  }
}

template <class V>
V FromVec4(const Vec4& v) {
  if constexpr (std::same_as<V, float>) {
    return v.x;
  } else {
    return AsColor(v);
  }
}

// A field tweened directly, its owner the target; the fog's, which is no
// Trackable, with the library as the target.
template <class Owner, class V>
PropertyCase FieldCase(const char* name, V Owner::*field, const V& start, const V& end) {
  return {name,
          [field](RenderScene& s) { return AsVec4(OwnerIn<Owner>(s).*field); },
          [field](RenderScene& s, const Vec4& v) { OwnerIn<Owner>(s).*field = FromVec4<V>(v); },
          [field](RenderScene& s, const Vec4& e, float d, Ease ease) {
            if constexpr (std::same_as<Owner, Fog>) {
              return s.tweens.To(s.tweens, s.settings.fog, field, FromVec4<V>(e), d, ease);
            } else {
              return s.tweens.To(OwnerIn<Owner>(s), field, FromVec4<V>(e), d, ease);
            }
          },
          AsVec4(start),
          AsVec4(end)};
}

// Start and end values differ from every default, so a tween that reads or
// writes the wrong property misses its checks.
std::vector<PropertyCase> RenderCases() {
  const Color from{0.1f, 0.2f, 0.3f, 0.4f};
  const Color to{0.9f, 0.6f, 0.0f, 0.2f};
  return {
      FieldCase("material colour", &Material::color, from, to),
      FieldCase("camera background", &Camera::backgroundColor, from, to),
      FieldCase("camera field of view", &Camera::fieldOfView, 40.0f, 80.0f),
      FieldCase("camera orthographic size", &Camera::orthographicSize, 3.0f, 11.0f),
      FieldCase("light range", &Light::range, 4.0f, 24.0f),
      FieldCase("light spot angle", &Light::spotAngle, 20.0f, 100.0f),
      FieldCase("light colour", &Light::color, from, to),
      FieldCase("light intensity", &Light::intensity, 0.5f, 2.5f),
      FieldCase("light shadow strength", &Light::shadowStrength, 0.2f, 0.6f),
      FieldCase("fog colour", &Fog::color, from, to),
      FieldCase("fog start", &Fog::start, 12.0f, 52.0f),
      FieldCase("fog end", &Fog::end, 90.0f, 170.0f),
      FieldCase("fog density", &Fog::density, 0.02f, 0.1f),
  };
}

// The tolerance absorbs rounding in interpolated values; the end of a tween is compared exactly
// instead.
void ExpectNear(const Vec4& actual, const Vec4& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

TEST(RenderTweensTest, EachTweenStartsFromTheLivePropertyAndEndsOnItsTarget) {
  for (const PropertyCase& c : RenderCases()) {
    SCOPED_TRACE(c.name);
    RenderScene s;
    const TweenHandle h = c.tween(s, c.end, 2.0f, Ease::InQuad);
    c.write(s, c.start);  // set after the tween was made: the start is read at its first step
    // Half of the 2 second duration. InQuad squares the progress, 0.5 * 0.5 = 0.25, so a field of
    // view going from 40 to 80 stands at 50 here.
    s.tweens.Step(1.0f);
    ExpectNear(c.read(s), c.start + (c.end - c.start) * 0.25f);  // InQuad at half time
    EXPECT_TRUE(h.IsRunning());
    s.tweens.Step(1.0f);
    // The two steps add up to the whole duration, and the property must then equal the target
    // exactly, with the handle no longer running after that same step.
    EXPECT_EQ(c.read(s), c.end);
    EXPECT_FALSE(h.IsRunning());
  }
}

TEST(RenderTweensTest, KillingATargetStopsOnlyItsOwnTweens) {
  RenderScene s;
  s.tweens.To(*s.camera, &Camera::fieldOfView, 90.0f, 1.0f, Ease::Linear);
  s.tweens.To(*s.camera, &Camera::backgroundColor, Color::Black(), 1.0f, Ease::Linear);
  s.tweens.To(*s.light, &Light::intensity, 3.0f, 1.0f, Ease::Linear);
  s.tweens.Step(0.5f);
  s.tweens.KillAll(*s.camera);
  s.tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(s.camera->fieldOfView, 75.0f);  // stopped half way, not completed
  EXPECT_FLOAT_EQ(s.light->intensity, 3.0f);
  EXPECT_EQ(s.tweens.RunningCount(), 0u);
}

TEST(RenderTweensTest, DestroyedOwnersEndTheirTweensSilently) {
  RenderScene s;
  SceneObject& cameraObject = s.camera->Object();
  s.tweens.To(*s.camera, &Camera::fieldOfView, 90.0f, 1.0f);
  s.tweens.To(*s.camera, &Camera::orthographicSize, 1.0f, 1.0f);
  s.tweens.To(*s.material, &Material::color, Color::Black(), 1.0f);
  s.tweens.To(*s.light, &Light::range, 50.0f, 1.0f, Ease::Linear);
  s.world.Frame(0.25f);
  s.world.DestroyImmediate(cameraObject);
  s.material.reset();
  s.world.Frame(0.25f);
  EXPECT_EQ(s.tweens.RunningCount(), 1u);  // the light's
  EXPECT_FLOAT_EQ(s.light->range, 30.0f);
  s.world.Frame(0.5f);
  EXPECT_EQ(s.tweens.RunningCount(), 0u);
}

// The fog tweens belong to the library: they run on across destroyed scene
// objects (as across a scene load) and end with Clear like every tween.
TEST(RenderTweensTest, FogTweensBelongToTheLibrary) {
  RenderScene s;
  s.settings.fog.density = 0.0f;
  s.tweens.To(s.tweens, s.settings.fog, &Fog::density, 1.0f, 1.0f, Ease::Linear);
  s.tweens.To(s.tweens, s.settings.fog, &Fog::end, 100.0f, 1.0f, Ease::Linear);
  s.world.DestroyLoadedScene();
  s.tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(s.settings.fog.density, 0.5f);
  s.tweens.Clear();
  s.tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(s.settings.fog.density, 0.5f);
  EXPECT_EQ(s.tweens.RunningCount(), 0u);
}

}  // namespace
}  // namespace vx
