#include "SceneryWorld.h"

#include "engine/core/Reflection.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/Animations/AnimationLauncher.h"
#include "game/Animations/AnimatorPlayer.h"
#include "game/Animations/CameraChanger.h"
#include "game/Animations/FogChanger.h"
#include "game/Animations/ImageColorChanger.h"
#include "game/Animations/LightChanger.h"
#include "game/Animations/MaterialColorChanger.h"
#include "game/Animations/MovingPosMax.h"
#include "game/Animations/RatateMax.h"
#include "game/Animations/ScaleMax.h"
#include "game/Animations/TransformAnimation.h"

#include <functional>

namespace VornexTemplate::Animations::test {
namespace {

using vx::Color;
using vx::Vec3;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 0.5f};

// Every volume of the subsystem, with a probe of the change it makes.
struct VolumeCase {
  const char* name;
  // Sets up the component in `s` and returns the test of whether it has acted.
  std::function<std::function<bool()>(SceneryWorld& s, vx::Component*& trigger)> make;
};

TEST(SceneryTriggerTest, NoVolumeReactsToABodyWithoutAMainLine) {
  vx::Material material("Shared");
  const VolumeCase cases[] = {
      {"CameraChanger",
       [](SceneryWorld& s, vx::Component*& trigger) {
         auto* camera = s.world.CreateObject("Camera")->AddComponent<vx::Camera>();
         auto* c = s.Make<CameraChanger>();
         c->Camera = camera;
         c->FieldOfView = 30;
         trigger = c;
         return std::function<bool()>([camera] { return camera->fieldOfView == 30.0f; });
       }},
      {"FogChanger",
       [](SceneryWorld& s, vx::Component*& trigger) {
         trigger = s.Make<FogChanger>();
         return std::function<bool()>([&s] { return s.Fog().enabled; });
       }},
      {"LightChanger",
       [](SceneryWorld& s, vx::Component*& trigger) {
         auto* light = s.world.CreateObject("Lamp")->AddComponent<vx::Light>();
         auto* c = s.Make<LightChanger>();
         c->Light = light;
         trigger = c;
         return std::function<bool()>([light] { return light->type == vx::LightType::Point; });
       }},
      {"MaterialColorChanger",
       [&material](SceneryWorld& s, vx::Component*& trigger) {
         auto* c = s.Make<MaterialColorChanger>();
         c->Material = &material;
         c->Color = kRed;
         trigger = c;
         return std::function<bool()>([&material] { return material.color == kRed; });
       }},
      {"ImageColorChanger",
       [](SceneryWorld& s, vx::Component*& trigger) {
         auto* image = s.world.CreateObject("Badge")->AddComponent<vx::Image>();
         auto* c = s.Make<ImageColorChanger>();
         c->Image = image;
         c->Color = kBlue;
         trigger = c;
         return std::function<bool()>([image] { return image->color == kBlue; });
       }},
      {"MovingPosMax",
       [](SceneryWorld& s, vx::Component*& trigger) {
         vx::SceneObject* box = s.world.CreateObject("Box");
         auto* c = s.Make<MovingPosMax>();
         c->AnimationObject = box;
         c->Position = {{.Pos = {0, 5, 0}}};
         trigger = c;
         return std::function<bool()>([box] { return box->GetTransform().Position() == Vec3(0, 5, 0); });
       }},
      {"RatateMax",
       [](SceneryWorld& s, vx::Component*& trigger) {
         vx::SceneObject* box = s.world.CreateObject("Box");
         auto* c = s.Make<RatateMax>();
         c->AnimationObject = box;
         c->Rotate = {{.Rot = {0, 90, 0}}};
         trigger = c;
         return std::function<bool()>([box] { return std::abs(box->GetTransform().Euler().y - 90.0f) < 1e-3f; });
       }},
      {"ScaleMax",
       [](SceneryWorld& s, vx::Component*& trigger) {
         vx::SceneObject* box = s.world.CreateObject("Box");
         auto* c = s.Make<ScaleMax>();
         c->AnimationObject = box;
         c->Sca = {{.Scale = {2, 2, 2}}};
         trigger = c;
         return std::function<bool()>([box] { return box->GetTransform().LocalScale() == Vec3(2, 2, 2); });
       }},
      {"AnimationLauncher",
       [](SceneryWorld& s, vx::Component*& trigger) {
         auto* animation = s.world.CreateObject("Mover")->AddComponent<TransformAnimation>();
         auto* c = s.Make<AnimationLauncher>();
         c->onTriggerEnter.AddListener(*animation, "LaunchAnimation");
         trigger = c;
         return std::function<bool()>([c, animation] { return c->Fired() && animation->PositionLaunched(); });
       }},
      {"AnimatorPlayer",
       [](SceneryWorld& s, vx::Component*& trigger) {
         auto* animator = s.world.CreateObject("Windmill")->AddComponent<vx::Animator>();
         auto* c = s.Make<AnimatorPlayer>();
         c->Animators = {animator};
         trigger = c;
         return std::function<bool()>([animator] { return animator->Enabled(); });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    material.color = Color::White();
    SceneryWorld s;
    vx::Component* trigger = nullptr;
    const auto acted = c.make(s, trigger);
    s.Frames(2);
    s.EnterStranger(*trigger);
    s.Frames(2);
    EXPECT_FALSE(acted());
    s.EnterLine(*trigger);
    s.Frames(2);
    EXPECT_TRUE(acted());
  }
}

// ---- camera -----------------------------------------------------------------

struct CameraWorld : SceneryWorld {
  CameraWorld() {
    camera = world.CreateObject("Camera")->AddComponent<vx::Camera>();
    camera->clearFlags = vx::ClearMode::Skybox;
    camera->backgroundColor = {0, 0, 0, 1};
    camera->fieldOfView = 60;
    camera->orthographicSize = 5;
    changer = Make<CameraChanger>();
    changer->Camera = camera;
    changer->BackgroundColor = {1, 1, 1, 0};
    changer->projection = CameraChanger::Projection::Orthographic;
    changer->FieldOfView = 90;
    changer->CameraSize = 15;
    changer->Ease = vx::Ease::Linear;
    changer->Time = 1;
  }
  vx::Camera* camera = nullptr;
  CameraChanger* changer = nullptr;
};

TEST(CameraChangerTest, SwitchesAtOnceAndEasesColourFieldOfViewAndSizeSideBySide) {
  CameraWorld s;
  s.EnterLine(*s.changer);
  // Switches happen in the frame of the entry, before any tween step.
  EXPECT_EQ(s.camera->clearFlags, vx::ClearMode::SolidColor);
  EXPECT_TRUE(s.camera->orthographic);
  EXPECT_EQ(s.camera->backgroundColor, Color(0, 0, 0, 1));
  s.Frames(30);
  EXPECT_NEAR(s.camera->backgroundColor.r, 0.5f, 1e-4f);
  EXPECT_NEAR(s.camera->backgroundColor.a, 0.5f, 1e-4f);  // all four channels
  EXPECT_NEAR(s.camera->fieldOfView, 75.0f, 1e-3f);       // tweened although the camera is orthographic
  EXPECT_NEAR(s.camera->orthographicSize, 10.0f, 1e-3f);
  s.Frames(30);
  EXPECT_EQ(s.camera->backgroundColor, Color(1, 1, 1, 0));
  EXPECT_EQ(s.camera->fieldOfView, 90.0f);
  EXPECT_EQ(s.camera->orthographicSize, 15.0f);
}

TEST(CameraChangerTest, DefaultsAndTimeZeroReachTheTargetsAtTheFirstStep) {
  const CameraChanger d;
  EXPECT_EQ(d.clearFlags, CameraChanger::ClearFlags::SolidColor);
  EXPECT_EQ(d.projection, CameraChanger::Projection::Perspective);
  EXPECT_EQ(d.BackgroundColor, Color::White());
  EXPECT_EQ(d.FieldOfView, 60.0f);
  EXPECT_EQ(d.CameraSize, 17.5f);
  EXPECT_EQ(d.Ease, vx::Ease::InOutSine);
  EXPECT_EQ(d.Time, 0.0f);
  CameraWorld s;
  s.changer->Time = 0;
  s.EnterLine(*s.changer);
  s.Frames(1);
  EXPECT_EQ(s.camera->fieldOfView, 90.0f);
  EXPECT_EQ(s.camera->orthographicSize, 15.0f);
  EXPECT_EQ(s.camera->backgroundColor, Color(1, 1, 1, 0));
}

TEST(CameraChangerTest, EnumerationsAreTranslatedByMeaningAndUnknownValuesChangeNothing) {
  const struct {
    int32_t clearFlags, projection;
    vx::ClearMode mode;
    bool orthographic;
  } cases[] = {
      {0, 0, vx::ClearMode::Skybox, false},
      {1, 1, vx::ClearMode::SolidColor, true},
      {2, 2, vx::ClearMode::Depth, false},  // unknown: the camera keeps what it had
      {-1, 7, vx::ClearMode::Depth, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clearFlags << "/" << c.projection);
    CameraWorld s;
    s.camera->clearFlags = vx::ClearMode::Depth;
    s.changer->Time = 0;
    // As a scene file stores them.
    vx::ReadContext ctx;
    vx::ReadRecord(CameraChanger::StaticType().layout, s.changer,
                   {{"clearFlags", c.clearFlags}, {"projection", c.projection}}, ctx);
    s.EnterLine(*s.changer);
    s.Frames(1);
    EXPECT_EQ(s.camera->clearFlags, c.mode);
    EXPECT_EQ(s.camera->orthographic, c.orthographic);
    EXPECT_EQ(s.camera->fieldOfView, 90.0f);  // the tweens start all the same
  }
}

TEST(CameraChangerTest, ASecondEntryStartsAgainFromTheCurrentValues) {
  CameraWorld s;
  s.EnterLine(*s.changer);
  s.Frames(30);
  s.changer->FieldOfView = 30;
  s.EnterLine(*s.changer);  // the first tweens still run: both sets run until complete
  s.Frames(30);
  // The later tween stands each frame. It began from the first one's value of
  // its first frame (75.5) and is halfway to 30.
  EXPECT_NEAR(s.camera->fieldOfView, 52.75f, 1e-3f);
  s.Frames(30);
  EXPECT_EQ(s.camera->fieldOfView, 30.0f);
}

TEST(CameraChangerTest, AnEntryWithoutACameraChangesNothingAndIsReported) {
  CameraWorld s;
  s.changer->Camera = nullptr;
  vx::ErrorCapture errors;
  s.EnterLine(*s.changer);
  s.Frames(2);
  EXPECT_EQ(s.tweens.RunningCount(), 0u);
  EXPECT_EQ(errors.Lines().size(), 1u);
  EXPECT_TRUE(errors.Contains("Camera"));
}

// ---- fog ------------------------------------------------------------------

TEST(FogChangerTest, FogOffStillEasesEveryValueForALaterChanger) {
  SceneryWorld s;
  s.Fog() = {
      .enabled = true, .mode = vx::FogMode::Linear, .color = {0, 0, 0, 1}, .start = 0, .end = 100, .density = 0.1f};
  auto* off = s.Make<FogChanger>();
  off->EnableFog = false;
  off->Mode = FogChanger::FogMode::Exponential;
  off->FogColor = {1, 1, 1, 1};
  off->FogStart = 10;
  off->FogEnd = 50;
  off->FogDensity = 0.3f;
  off->Ease = vx::Ease::Linear;
  off->Time = 1;
  s.EnterLine(*off);
  EXPECT_FALSE(s.Fog().enabled);
  EXPECT_EQ(s.Fog().mode, vx::FogMode::Exponential);
  s.Frames(30);
  EXPECT_NEAR(s.Fog().color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(s.Fog().start, 5.0f, 1e-4f);
  EXPECT_NEAR(s.Fog().end, 75.0f, 1e-4f);
  EXPECT_NEAR(s.Fog().density, 0.2f, 1e-4f);
  s.Frames(30);
  auto* on = s.Make<FogChanger>("Fog On");
  on->Time = 2;
  on->Mode = FogChanger::FogMode::ExponentialSquared;
  s.EnterLine(*on);
  EXPECT_TRUE(s.Fog().enabled);
  EXPECT_EQ(s.Fog().mode, vx::FogMode::ExponentialSquared);
  s.Frames(1);
  EXPECT_NEAR(s.Fog().end, 50.0f, 0.1f);  // starts from where the first changer left it
}

TEST(FogChangerTest, FormulasAreTranslatedByMeaningAndAnUnknownOneIsKept) {
  const struct {
    int32_t stored;
    vx::FogMode expected;
  } cases[] = {{0, vx::FogMode::Linear},
               {1, vx::FogMode::Exponential},
               {2, vx::FogMode::ExponentialSquared},
               {3, vx::FogMode::Exponential}};  // unknown: kept
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SceneryWorld s;
    s.Fog().mode = vx::FogMode::Exponential;
    auto* fog = s.Make<FogChanger>();
    fog->Mode = static_cast<FogChanger::FogMode>(c.stored);
    s.EnterLine(*fog);
    EXPECT_EQ(s.Fog().mode, c.expected);
    s.Frames(1);
    EXPECT_EQ(s.Fog().end, 75.0f);
  }
}

// ---- light ------------------------------------------------------------------

TEST(LightChangerTest, KindAndShadowsAreTranslatedByMeaningAndEverythingElseEases) {
  const struct {
    int32_t type, shadow;
    vx::LightType kind;
    vx::ShadowKind shadows;
  } cases[] = {
      {0, 0, vx::LightType::Directional, vx::ShadowKind::None},
      {1, 1, vx::LightType::Point, vx::ShadowKind::Hard},
      {2, 2, vx::LightType::Spot, vx::ShadowKind::Soft},
      {3, 3, vx::LightType::Area, vx::ShadowKind::Soft},  // unknown values keep the light's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SceneryWorld s;
    auto* light = s.world.CreateObject("Lamp")->AddComponent<vx::Light>();
    light->type = vx::LightType::Area;
    light->shadows = vx::ShadowKind::Soft;
    light->spotAngle = 90;
    light->shadowStrength = 1;
    auto* changer = s.Make<LightChanger>();
    changer->Light = light;
    vx::ReadContext ctx;
    vx::ReadRecord(LightChanger::StaticType().layout, changer, {{"Type", c.type}, {"shadowType", c.shadow}}, ctx);
    changer->SpotAngle = 10;
    changer->LightRange = 40;
    changer->LightColor = kRed;
    changer->Intensity = 3;
    changer->ShadowStrength = 0;
    changer->Ease = vx::Ease::Linear;
    changer->Time = 1;
    s.EnterLine(*changer);
    EXPECT_EQ(light->type, c.kind);
    EXPECT_EQ(light->shadows, c.shadows);
    s.Frames(30);
    EXPECT_NEAR(light->spotAngle, 50.0f, 1e-3f);  // eased whatever the kind
    EXPECT_NEAR(light->shadowStrength, 0.5f, 1e-4f);
    s.Frames(30);
    EXPECT_EQ(light->range, 40.0f);
    EXPECT_EQ(light->color, kRed);
    EXPECT_EQ(light->intensity, 3.0f);
    EXPECT_EQ(light->spotAngle, 10.0f);
    EXPECT_EQ(light->shadowStrength, 0.0f);
  }
}

TEST(LightChangerTest, AnEntryWithoutALightChangesNothingAndIsReported) {
  SceneryWorld s;
  auto* changer = s.Make<LightChanger>();
  vx::ErrorCapture errors;
  s.EnterLine(*changer);
  s.Frames(1);
  EXPECT_EQ(s.tweens.RunningCount(), 0u);
  EXPECT_EQ(errors.Lines().size(), 1u);
}

// ---- colours ----------------------------------------------------------------

TEST(MaterialColorChangerTest, EveryLoadStartsAtOriginalColorAndEntriesEaseFromTheCurrentColour) {
  vx::Material shared("Shared");  // lives across loads, as the asset library keeps it
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    SceneryWorld s;
    auto* first = s.Make<MaterialColorChanger>("First");
    first->Material = &shared;
    first->OriginalColor = {0, 1, 0, 1};
    first->Color = {1, 0, 0, 1};
    first->Ease = vx::Ease::Linear;
    first->Time = 1;
    auto* second = s.Make<MaterialColorChanger>("Second");
    second->Material = &shared;
    second->OriginalColor = {0, 1, 0, 1};
    second->Color = {0, 0, 1, 0};
    second->Ease = vx::Ease::Linear;
    second->Time = 1;
    s.Frames(1);
    EXPECT_EQ(shared.color, Color(0, 1, 0, 1));  // whatever the last load left
    s.EnterLine(*first);
    s.Frames(30);
    s.EnterLine(*second);
    s.Frames(1);
    // The first tween writes (0.5 + 1/60 of the way), then the second starts from that.
    const float t = 31.0f / 60.0f, u = 1.0f / 60.0f;
    EXPECT_NEAR(shared.color.r, t * (1 - u), 1e-4f);
    EXPECT_NEAR(shared.color.g, (1 - t) * (1 - u), 1e-4f);
    s.Frames(60);
    EXPECT_EQ(shared.color, Color(0, 0, 1, 0));
  }
}

TEST(ImageColorChangerTest, AnAlphaOfZeroFadesTheWidgetOutAndLeavesItThere) {
  SceneryWorld s;
  auto* image = s.world.CreateObject("Badge")->AddComponent<vx::Image>();
  auto* changer = s.Make<ImageColorChanger>();
  changer->Image = image;
  changer->Color = {1, 1, 1, 0};
  changer->Ease = vx::Ease::Linear;
  changer->Time = 0.5f;
  s.EnterLine(*changer);
  s.Frames(15);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  s.Frames(15);
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_TRUE(image->IsActiveAndEnabled());
}

}  // namespace
}  // namespace VornexTemplate::Animations::test
