/*
 * Checks the authoring captures, which copy the present state of a camera, the scene fog, a light,
 * a material or a transform into the fields of a scenery component. Each capture is found by
 * component type plus a menu name or an operation name. A typical test sets engine values in a
 * SceneryWorld, runs the capture by name and reads the component back. Where the engine holds an
 * enum value the component has no name for, the field must keep its old value, so those tests
 * first give the field a known one. A missing reference must log one line and leave the
 * component's whole record as it was.
 */
#include "SceneryWorld.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/Animations/AnimationLauncher.h"
#include "game/Animations/AnimationsComponents.h"
#include "game/Animations/AnimatorPlayer.h"
#include "game/Animations/CameraChanger.h"
#include "game/Animations/DistanceUp.h"
#include "game/Animations/FogChanger.h"
#include "game/Animations/ImageColorChanger.h"
#include "game/Animations/LightChanger.h"
#include "game/Animations/MaterialColorChanger.h"
#include "game/Animations/MovingPosMax.h"
#include "game/Animations/RatateMax.h"
#include "game/Animations/ScaleMax.h"
#include "game/Animations/TransformAnimation.h"

namespace VornexTemplate::Animations::test {
namespace {

using vx::Color;
using vx::Vec3;

// Scene files name components by type: every scenery component must be known by its name.
TEST(AnimationsComponentsTest, AreRegisteredByTheirNames) {
  // Registration has to come before the lookups. Each Find must return the very StaticType()
  // object, so another type registered under the same name would fail here.
  RegisterAnimationsComponents();
  for (const vx::ComponentType* type :
       {&CameraChanger::StaticType(), &FogChanger::StaticType(), &LightChanger::StaticType(),
        &MaterialColorChanger::StaticType(), &ImageColorChanger::StaticType(), &TransformAnimation::StaticType(),
        &MovingPosMax::StaticType(), &RatateMax::StaticType(), &ScaleMax::StaticType(), &DistanceUp::StaticType(),
        &AnimationLauncher::StaticType(), &AnimatorPlayer::StaticType()})
    EXPECT_EQ(vx::ComponentType::Find(type->name), type) << type->name;
}

TEST(AuthoringCaptureTest, EveryCaptureIsFoundByItsMenuNameAndItsOperation) {
  // FogChanger has two captures, so its type alone does not pick one, and the second goes by the
  // operation "Get2". Operation names repeat between types, which is why the type is part of each
  // lookup.
  const struct {
    const char* type;
    const char* menu;
    const char* operation;
  } cases[] = {
      {"CameraChanger", "GetDataFromCamera", "Get"},          {"FogChanger", "GetFogData", "Get"},
      {"FogChanger", "GetFogColorFromCameraChanger", "Get2"}, {"LightChanger", "GetDataFromLight", "Get"},
      {"MaterialColorChanger", "GetOriginalColor", "Get"},    {"TransformAnimation", "GetTransformData", "Get"}};
  // The equal size closes the table from the other side: the loop shows that each row exists, and
  // this shows that no capture lacks a row.
  EXPECT_EQ(AuthoringCaptures().size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    const AuthoringCapture* byMenu = FindAuthoringCapture(c.type, c.menu);
    ASSERT_NE(byMenu, nullptr);
    // Comparing pointers shows that both names lead to one entry, not to two entries that happen
    // to look alike.
    EXPECT_EQ(byMenu, FindAuthoringCapture(c.type, c.operation));
  }
  // GetFogData exists, but for FogChanger. A lookup that ignored the type would find it.
  EXPECT_EQ(FindAuthoringCapture("LightChanger", "GetFogData"), nullptr);
}

TEST(AuthoringCaptureTest, CameraCaptureCopiesTheLookAndKeepsAClearModeItCannotExpress) {
  SceneryWorld s;
  auto* camera = s.world.CreateObject("Camera")->AddComponent<vx::Camera>();
  auto* changer = s.Make<CameraChanger>();
  changer->Camera = camera;
  // Ease and Time describe the motion and have no counterpart on the camera. They get marked
  // values here so that the checks after the capture can tell they were left alone.
  changer->Ease = vx::Ease::OutBounce;
  changer->Time = 3;
  camera->clearFlags = vx::ClearMode::Skybox;
  camera->backgroundColor = {0.1f, 0.2f, 0.3f, 0.4f};
  camera->orthographic = true;
  camera->fieldOfView = 45;
  camera->orthographicSize = 8;
  SceneryWorld::Capture(*changer, "GetDataFromCamera");
  EXPECT_EQ(changer->clearFlags, CameraChanger::ClearFlags::Skybox);
  EXPECT_EQ(changer->BackgroundColor, camera->backgroundColor);
  EXPECT_EQ(changer->projection, CameraChanger::Projection::Orthographic);
  EXPECT_EQ(changer->FieldOfView, 45.0f);
  EXPECT_EQ(changer->CameraSize, 8.0f);
  EXPECT_EQ(changer->Ease, vx::Ease::OutBounce);
  EXPECT_EQ(changer->Time, 3.0f);

  // A clear mode the changer has no name for keeps whichever value it held.
  const std::pair<vx::ClearMode, CameraChanger::ClearFlags> held[] = {
      {vx::ClearMode::SolidColor, CameraChanger::ClearFlags::SolidColor},
      {vx::ClearMode::Skybox, CameraChanger::ClearFlags::Skybox}};
  // Two different held values are tried, because a capture that fell back to one fixed value would
  // pass with one of them and fail with the other.
  for (const auto& [before, kept] : held) {
    // The held value is set through a capture of a mode that can be expressed. The ASSERT stops
    // the test if that fails, as the checks in the inner loop would then mean nothing.
    camera->clearFlags = before;
    SceneryWorld::Capture(*changer, "GetDataFromCamera");
    ASSERT_EQ(changer->clearFlags, kept);
    for (vx::ClearMode mode : {vx::ClearMode::Depth, vx::ClearMode::Nothing}) {
      SCOPED_TRACE(static_cast<int>(mode));
      camera->clearFlags = mode;
      // The projection flips on each pass: true to false for Depth, then back to true for Nothing.
      // A capture that gave up at the unknown clear mode would leave the old projection and be
      // caught.
      camera->orthographic = !camera->orthographic;
      SceneryWorld::Capture(*changer, "GetDataFromCamera");
      EXPECT_EQ(changer->clearFlags, kept);
      EXPECT_EQ(changer->projection, camera->orthographic ? CameraChanger::Projection::Orthographic
                                                          : CameraChanger::Projection::Perspective);
    }
  }
}

TEST(AuthoringCaptureTest, FogCaptureCopiesTheSceneFogAndKeepsAFormulaItCannotExpress) {
  SceneryWorld s;
  auto* fog = s.Make<FogChanger>();
  // Each field gets a value of its own, so two fields copied crosswise, such as start and end,
  // would show up in the checks.
  s.Fog() = {.enabled = false,
             .mode = vx::FogMode::ExponentialSquared,
             .color = {0.3f, 0.2f, 0.1f, 1},
             .start = 4,
             .end = 40,
             .density = 0.5f};
  SceneryWorld::Capture(*fog, "GetFogData");
  EXPECT_FALSE(fog->EnableFog);
  EXPECT_EQ(fog->Mode, FogChanger::FogMode::ExponentialSquared);
  EXPECT_EQ(fog->FogColor, Color(0.3f, 0.2f, 0.1f, 1));
  EXPECT_EQ(fog->FogStart, 4.0f);
  EXPECT_EQ(fog->FogEnd, 40.0f);
  EXPECT_EQ(fog->FogDensity, 0.5f);
  // No named formula has the value 9. Turning the fog on at the same time shows that the other
  // fields are still copied when the mode is not.
  s.Fog().mode = static_cast<vx::FogMode>(9);
  s.Fog().enabled = true;
  SceneryWorld::Capture(*fog, "GetFogData");
  EXPECT_EQ(fog->Mode, FogChanger::FogMode::ExponentialSquared);
  EXPECT_TRUE(fog->EnableFog);
  const struct {
    vx::FogMode engine;
    FogChanger::FogMode named;
  } formulas[] = {{vx::FogMode::Linear, FogChanger::FogMode::Linear},
                  {vx::FogMode::Exponential, FogChanger::FogMode::Exponential},
                  {vx::FogMode::ExponentialSquared, FogChanger::FogMode::ExponentialSquared}};
  for (const auto& f : formulas) {
    // The field starts from 7, which is none of the three names compared here, so a capture that
    // wrote nothing cannot pass by luck.
    fog->Mode = static_cast<FogChanger::FogMode>(7);
    s.Fog().mode = f.engine;
    SceneryWorld::Capture(*fog, "GetFogData");
    EXPECT_EQ(fog->Mode, f.named);
  }
}

TEST(AuthoringCaptureTest, FogColourComesFromTheCameraChangerBesideIt) {
  SceneryWorld s;
  auto* fog = s.Make<FogChanger>();
  // The changer goes on the fog's own object, and no reference is set: being on the same object is
  // how the capture finds it.
  auto* camera = fog->Object().AddComponent<CameraChanger>();
  camera->BackgroundColor = {0.5f, 0.25f, 0.125f, 0.75f};
  // This capture takes the colour alone. A FogEnd replaced by the scene's value would show that
  // the full fog capture had run instead.
  fog->FogEnd = 12;
  SceneryWorld::Capture(*fog, "GetFogColorFromCameraChanger");
  EXPECT_EQ(fog->FogColor, camera->BackgroundColor);
  EXPECT_EQ(fog->FogEnd, 12.0f);
}

TEST(AuthoringCaptureTest, LightCaptureCopiesTheLightAndKeepsAKindItCannotExpress) {
  SceneryWorld s;
  auto* light = s.world.CreateObject("Lamp")->AddComponent<vx::Light>();
  auto* changer = s.Make<LightChanger>();
  changer->Light = light;
  light->type = vx::LightType::Spot;
  light->range = 22;
  light->spotAngle = 44;
  light->color = {0.2f, 0.4f, 0.6f, 1};
  light->intensity = 2;
  light->shadows = vx::ShadowKind::Soft;
  light->shadowStrength = 0.25f;
  SceneryWorld::Capture(*changer, "GetDataFromLight");
  EXPECT_EQ(changer->Type_, LightChanger::LightType::Spot);
  EXPECT_EQ(changer->LightRange, 22.0f);
  EXPECT_EQ(changer->SpotAngle, 44.0f);
  EXPECT_EQ(changer->LightColor, light->color);
  EXPECT_EQ(changer->Intensity, 2.0f);
  EXPECT_EQ(changer->shadowType, LightChanger::ShadowType::SoftShadow);
  EXPECT_EQ(changer->ShadowStrength, 0.25f);
  // A kind (an area light) or a shadow kind the changer has no name for keeps
  // whichever value it held; the rest is still copied.
  const struct {
    vx::LightType type;
    vx::ShadowKind shadows;
    LightChanger::LightType kind;
    LightChanger::ShadowType shadow;
  } held[] = {
      {vx::LightType::Point, vx::ShadowKind::Hard, LightChanger::LightType::Point,
       LightChanger::ShadowType::HardShadow},
      {vx::LightType::Spot, vx::ShadowKind::Soft, LightChanger::LightType::Spot, LightChanger::ShadowType::SoftShadow},
      {vx::LightType::Directional, vx::ShadowKind::None, LightChanger::LightType::Directional,
       LightChanger::ShadowType::NoShadow}};
  for (const auto& h : held) {
    SCOPED_TRACE(static_cast<int>(h.kind));
    light->type = h.type;
    light->shadows = h.shadows;
    SceneryWorld::Capture(*changer, "GetDataFromLight");
    ASSERT_EQ(changer->Type_, h.kind);
    // Both enums now hold values the changer cannot name, in a single capture, so each field has
    // to be kept on its own account.
    light->type = vx::LightType::Area;
    light->shadows = static_cast<vx::ShadowKind>(5);
    // The range grows by one in each round, 22 to 23, then 24 and 25, so a range left from the
    // round's first capture is noticed.
    light->range = light->range + 1;
    SceneryWorld::Capture(*changer, "GetDataFromLight");
    EXPECT_EQ(changer->Type_, h.kind);
    EXPECT_EQ(changer->shadowType, h.shadow);
    EXPECT_EQ(changer->LightRange, light->range);
  }
  const struct {
    vx::LightType type;
    vx::ShadowKind shadows;
    LightChanger::LightType kind;
    LightChanger::ShadowType shadow;
  } kinds[] = {
      {vx::LightType::Directional, vx::ShadowKind::None, LightChanger::LightType::Directional,
       LightChanger::ShadowType::NoShadow},
      {vx::LightType::Point, vx::ShadowKind::Hard, LightChanger::LightType::Point,
       LightChanger::ShadowType::HardShadow},
      {vx::LightType::Spot, vx::ShadowKind::Soft, LightChanger::LightType::Spot, LightChanger::ShadowType::SoftShadow}};
  for (const auto& k : kinds) {
    // Both fields start from a value outside the names compared, so each right answer must have
    // been written by this capture and not left over from the row before.
    changer->Type_ = static_cast<LightChanger::LightType>(7);
    changer->shadowType = static_cast<LightChanger::ShadowType>(7);
    light->type = k.type;
    light->shadows = k.shadows;
    SceneryWorld::Capture(*changer, "GetDataFromLight");
    EXPECT_EQ(changer->Type_, k.kind);
    EXPECT_EQ(changer->shadowType, k.shadow);
  }
}

TEST(AuthoringCaptureTest, MaterialCaptureTakesOnlyTheOriginalColour) {
  SceneryWorld s;
  vx::Material material("Shared");
  material.color = {0.9f, 0.8f, 0.7f, 0.6f};
  auto* changer = s.Make<MaterialColorChanger>();
  changer->Material = &material;
  // Color differs from the material's in all four parts, so a capture that wrote to the wrong
  // field would be seen.
  changer->Color = {0, 0, 0, 1};
  SceneryWorld::Capture(*changer, "GetOriginalColor");
  EXPECT_EQ(changer->OriginalColor, material.color);
  EXPECT_EQ(changer->Color, Color(0, 0, 0, 1));
}

// Without their reference the captures log their line and change no field.
TEST(AuthoringCaptureTest, AMissingReferenceLogsItsMessageAndChangesNothing) {
  SceneryWorld s;
  // The three changers are left without their reference. The fog fails although a CameraChanger
  // exists in this world, because that one is not on the fog's object.
  auto* camera = s.Make<CameraChanger>("Camera Look");
  auto* light = s.Make<LightChanger>("Lamp Look");
  auto* material = s.Make<MaterialColorChanger>("Paint");
  auto* fog = s.Make<FogChanger>("Fog");
  // The messages are compared whole, so a change to the wording in the captures must be repeated
  // here.
  const struct {
    vx::Component* component;
    const char* capture;
    const char* message;
  } cases[] = {{camera, "GetDataFromCamera", "未选择摄像机！"},
               {light, "GetDataFromLight", "未选择光照！"},
               {material, "GetOriginalColor", "未选择材质球！"},
               {fog, "GetFogColorFromCameraChanger", "无CameraChanger脚本！"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capture);
    const vx::ComponentType& type = c.component->Type();
    vx::WriteContext ctx;
    // The component's whole record is written out before and after. This covers every field in its
    // layout without naming them, including fields added later.
    const vx::Json before = vx::WriteRecord(type.layout, type.record(*c.component), ctx);
    // A new capture of errors is made for each case, so the single expected line cannot come from
    // an earlier one.
    vx::ErrorCapture errors;
    SceneryWorld::Capture(*c.component, c.capture);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{c.message});
    EXPECT_EQ(vx::WriteRecord(type.layout, type.record(*c.component), ctx), before);
  }
}

TEST(AuthoringCaptureTest, TransformCaptureFillsTheEnabledChannelsInTheirSpaces) {
  SceneryWorld s;
  vx::SceneObject* parent = s.world.CreateObject("Turntable");
  // The parent is moved and turned so that local and world values differ. The box's local (0, 1,
  // 2) is turned by 90 degrees about y to (2, 1, 0), and the parent's 10 makes it (12, 1, 0) in
  // the world.
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetEuler({0, 90, 0});
  vx::SceneObject* box = s.world.CreateObject("Box", parent);
  box->GetTransform().SetLocalPosition({0, 1, 2});
  box->GetTransform().SetLocalEuler({0, 30, 0});
  box->GetTransform().SetLocalScale({2, 3, 4});
  auto* animation = box->AddComponent<TransformAnimation>();
  animation->Position.Time = 5;
  // Rotation alone is switched to local space while Position keeps its default, world. One capture
  // thus shows that each channel follows its own setting.
  animation->Rotation.SpaceWorld = false;
  animation->EnableScale = false;
  SceneryWorld::Capture(*animation, "GetTransformData");
  const Vec3 world = box->GetTransform().Position();
  EXPECT_NEAR(animation->Position.Position.x, world.x, 1e-4f);
  EXPECT_NEAR(animation->Position.Position.z, world.z, 1e-4f);
  EXPECT_NEAR(animation->Position.Position.x, 12.0f, 1e-4f);
  EXPECT_NEAR(animation->Rotation.Rotation.y, 30.0f, 1e-3f);  // local
  EXPECT_EQ(animation->Scale.Scale, Vec3(1, 1, 1));           // channel off: untouched
  EXPECT_EQ(animation->Position.Time, 5.0f);
  // The spaces are now swapped, and scale is on. The position must read as the local (0, 1, 2),
  // and the rotation as 90 + 30 = 120 degrees.
  animation->Position.SpaceWorld = false;
  animation->Rotation.SpaceWorld = true;
  animation->EnableScale = true;
  SceneryWorld::Capture(*animation, "GetTransformData");
  EXPECT_EQ(animation->Position.Position, Vec3(0, 1, 2));
  EXPECT_NEAR(animation->Rotation.Rotation.y, 120.0f, 1e-3f);  // world
  EXPECT_EQ(animation->Scale.Scale, Vec3(2, 3, 4));
  // Channels switched off keep their targets.
  animation->EnablePosition = animation->EnableRotation = false;
  // The box gets a new pose first; without that, a capture that ignored the switches would write
  // the same position again and go unnoticed.
  box->GetTransform().SetLocalPosition({5, 5, 5});
  box->GetTransform().SetLocalEuler({0, 60, 0});
  SceneryWorld::Capture(*animation, "GetTransformData");
  EXPECT_EQ(animation->Position.Position, Vec3(0, 1, 2));
  EXPECT_NEAR(animation->Rotation.Rotation.y, 120.0f, 1e-3f);
}

}  // namespace
}  // namespace VornexTemplate::Animations::test
