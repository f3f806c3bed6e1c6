#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTweens.h"

#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

namespace vx {
namespace {

// A world with the tween library, the render settings, a camera, a light and
// a material: every owner of a property these tweens drive.
struct RenderScene {
  World world;
  Tweens& tweens = world.AddSubsystem<Tweens>();
  RenderSettings& settings = world.AddSubsystem<RenderSettings>();
  std::unique_ptr<Material> material = std::make_unique<Material>("glass");
  Camera* camera = world.CreateObject("camera")->AddComponent<Camera>();
  Light* light = world.CreateObject("light")->AddComponent<Light>();
};

Vec4 AsVec4(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
Vec4 AsVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color AsColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// One ready-made tween, seen through its property as a Vec4 (floats in x).
struct PropertyCase {
  const char* name;
  std::function<Vec4(RenderScene&)> read;
  std::function<void(RenderScene&, const Vec4&)> write;
  std::function<TweenHandle(RenderScene&, const Vec4& end, float duration, Ease)> tween;
  Vec4 start;
  Vec4 end;
};

// The owner of a float property: the camera, the light or the render settings.
template <class Owner>
Owner& OwnerIn(RenderScene& s) {
  if constexpr (std::same_as<Owner, Camera>) {
    return *s.camera;
  } else if constexpr (std::same_as<Owner, Light>) {
    return *s.light;
  } else {
    return s.settings;
  }
}

template <class Owner>
PropertyCase FloatCase(const char* name, std::function<float&(RenderScene&)> field,
                       TweenHandle (*tween)(Tweens&, Owner&, float, float, Ease), float start, float end) {
  return {name,
          [field](RenderScene& s) { return AsVec4(field(s)); },
          [field](RenderScene& s, const Vec4& v) { field(s) = v.x; },
          [tween](RenderScene& s, const Vec4& e, float d, Ease ease) {
            return tween(s.tweens, OwnerIn<Owner>(s), e.x, d, ease);
          },
          AsVec4(start),
          AsVec4(end)};
}
PropertyCase ColorCase(const char* name, std::function<Color&(RenderScene&)> field,
                       std::function<TweenHandle(RenderScene&, const Color&, float, Ease)> tween, const Color& start,
                       const Color& end) {
  return {name,
          [field](RenderScene& s) { return AsVec4(field(s)); },
          [field](RenderScene& s, const Vec4& v) { field(s) = AsColor(v); },
          [tween](RenderScene& s, const Vec4& e, float d, Ease ease) { return tween(s, AsColor(e), d, ease); },
          AsVec4(start),
          AsVec4(end)};
}

// Start and end values differ from every default, so a tween that reads or
// writes the wrong property misses its checks.
std::vector<PropertyCase> RenderCases() {
  const Color from{0.1f, 0.2f, 0.3f, 0.4f};
  const Color to{0.9f, 0.6f, 0.0f, 0.2f};
  return {
      ColorCase(
          "material colour", [](RenderScene& s) -> Color& { return s.material->color; },
          [](RenderScene& s, const Color& e, float d, Ease ease) {
            return TweenColor(s.tweens, *s.material, e, d, ease);
          },
          from, to),
      ColorCase(
          "camera background", [](RenderScene& s) -> Color& { return s.camera->backgroundColor; },
          [](RenderScene& s, const Color& e, float d, Ease ease) {
            return TweenBackgroundColor(s.tweens, *s.camera, e, d, ease);
          },
          from, to),
      FloatCase(
          "camera field of view", [](RenderScene& s) -> float& { return s.camera->fieldOfView; }, &TweenFieldOfView,
          40.0f, 80.0f),
      FloatCase(
          "camera orthographic size", [](RenderScene& s) -> float& { return s.camera->orthographicSize; },
          &TweenOrthographicSize, 3.0f, 11.0f),
      FloatCase(
          "light range", [](RenderScene& s) -> float& { return s.light->range; }, &TweenRange, 4.0f, 24.0f),
      FloatCase(
          "light spot angle", [](RenderScene& s) -> float& { return s.light->spotAngle; }, &TweenSpotAngle, 20.0f,
          100.0f),
      ColorCase(
          "light colour", [](RenderScene& s) -> Color& { return s.light->color; },
          [](RenderScene& s, const Color& e, float d, Ease ease) { return TweenColor(s.tweens, *s.light, e, d, ease); },
          from, to),
      FloatCase(
          "light intensity", [](RenderScene& s) -> float& { return s.light->intensity; }, &TweenIntensity, 0.5f, 2.5f),
      FloatCase(
          "light shadow strength", [](RenderScene& s) -> float& { return s.light->shadowStrength; },
          &TweenShadowStrength, 0.2f, 0.6f),
      ColorCase(
          "fog colour", [](RenderScene& s) -> Color& { return s.settings.fog.color; },
          [](RenderScene& s, const Color& e, float d, Ease ease) {
            return TweenFogColor(s.tweens, s.settings, e, d, ease);
          },
          from, to),
      FloatCase(
          "fog start", [](RenderScene& s) -> float& { return s.settings.fog.start; }, &TweenFogStart, 12.0f, 52.0f),
      FloatCase(
          "fog end", [](RenderScene& s) -> float& { return s.settings.fog.end; }, &TweenFogEnd, 90.0f, 170.0f),
      FloatCase(
          "fog density", [](RenderScene& s) -> float& { return s.settings.fog.density; }, &TweenFogDensity, 0.02f,
          0.1f),
  };
}

void ExpectNear(const Vec4& actual, const Vec4& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

TEST(RenderTweensTest, EachTweenStartsFromTheLivePropertyAndEndsOnItsTarget) {
  for (const PropertyCase& c : RenderCases()) {
    SCOPED_TRACE(c.name);
    RenderScene s;
    const TweenHandle h = c.tween(s, c.end, 2.0f, Ease::InQuad);
    c.write(s, c.start);  // set after the tween was made: the start is read at its first step
    s.tweens.Step(1.0f);
    ExpectNear(c.read(s), c.start + (c.end - c.start) * 0.25f);  // InQuad at half time
    EXPECT_TRUE(h.IsRunning());
    s.tweens.Step(1.0f);
    EXPECT_EQ(c.read(s), c.end);
    EXPECT_FALSE(h.IsRunning());
  }
}

TEST(RenderTweensTest, KillingATargetStopsOnlyItsOwnTweens) {
  RenderScene s;
  TweenFieldOfView(s.tweens, *s.camera, 90.0f, 1.0f, Ease::Linear);
  TweenBackgroundColor(s.tweens, *s.camera, Color::Black(), 1.0f, Ease::Linear);
  TweenIntensity(s.tweens, *s.light, 3.0f, 1.0f, Ease::Linear);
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
  TweenFieldOfView(s.tweens, *s.camera, 90.0f, 1.0f);
  TweenOrthographicSize(s.tweens, *s.camera, 1.0f, 1.0f);
  TweenColor(s.tweens, *s.material, Color::Black(), 1.0f);
  TweenRange(s.tweens, *s.light, 50.0f, 1.0f, Ease::Linear);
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
  TweenFogDensity(s.tweens, s.settings, 1.0f, 1.0f, Ease::Linear);
  TweenFogEnd(s.tweens, s.settings, 100.0f, 1.0f, Ease::Linear);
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
