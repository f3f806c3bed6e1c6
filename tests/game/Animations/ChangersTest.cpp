/*
 * Drives the scenery components through a SceneryWorld: a test sets up a target and a component,
 * lets a body enter, steps whole frames and reads the target back. The numbers rest on 60 frames
 * to the second, so 30 frames are halfway through a one-second tween. Discrete settings such as
 * modes and kinds are checked right after the entry, continuous ones along their curve, because
 * the components switch the former at once and ease the latter. The last section writes
 * default-built components out through reflection and compares them with literal records.
 */
#include "SceneryWorld.h"

#include "engine/core/Reflection.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/Animations/AnimationLauncher.h"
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

#include <cmath>
#include <functional>

namespace VornexTemplate::Animations::test {
namespace {

using vx::Color;
using vx::Vec3;

const Color kRed{1, 0, 0, 1};
// The alpha below one makes the comparison cover the fourth channel too.
const Color kBlue{0, 0, 1, 0.5f};

// Every volume of the subsystem, with a probe of the change it makes.
struct VolumeCase {
  // Shown by SCOPED_TRACE, so a failure in the shared loop names its component.
  const char* name;
  // Sets up the component in `s` and returns the test of whether it has acted.
  std::function<std::function<bool()>(SceneryWorld& s, vx::Component*& trigger)> make;
};

// Each case runs in a new world. Its probe must stay false after a stranger has entered and turn
// true after the line has, so the second half also proves that the first did not pass merely
// because the setup was dead.
TEST(SceneryTriggerTest, NoVolumeReactsToABodyWithoutAMainLine) {
  vx::Material material("Shared");
  const VolumeCase cases[] = {
      {"CameraChanger",
       [](SceneryWorld& s, vx::Component*& trigger) {
         auto* camera = s.world.CreateObject("Camera")->AddComponent<vx::Camera>();
         auto* c = s.Make<CameraChanger>();
         c->Camera = camera;
         // The probe looks for this exact value, so it must differ from the field of view a new
         // camera starts with. Time stays at its default of 0, which lets the two frames after the
         // entry reach it.
         c->FieldOfView = 30;
         trigger = c;
         return std::function<bool()>([camera] { return camera->fieldOfView == 30.0f; });
       }},
      {"FogChanger",
       [](SceneryWorld& s, vx::Component*& trigger) {
         trigger = s.Make<FogChanger>();
         // Needs no further setup: EnableFog is true by default, and the probe relies on the
         // world's fog being off until then.
         return std::function<bool()>([&s] { return s.Fog().enabled; });
       }},
      {"LightChanger",
       [](SceneryWorld& s, vx::Component*& trigger) {
         auto* light = s.world.CreateObject("Lamp")->AddComponent<vx::Light>();
         auto* c = s.Make<LightChanger>();
         c->Light = light;
         trigger = c;
         // Point is the changer's default Type, so the probe only works as long as a new light
         // starts as another kind.
         return std::function<bool()>([light] { return light->type == vx::LightType::Point; });
       }},
      {"MaterialColorChanger",
       [&material](SceneryWorld& s, vx::Component*& trigger) {
         // The material is captured by reference and outlives the worlds built in the loop, as the
         // component holds only a pointer to it.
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
         // One step with its times left at 0 is enough here, because the probe only asks whether
         // the list was started and arrived.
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
         // The angle is read back from the stored rotation, so it is compared with a small
         // tolerance and not exactly.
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
         // The event calls its target by method name. The probe asks for both ends: the launcher
         // has fired, and the call has reached the animation.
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
         // The probe must read false until the line enters, so the animator has to be off by the
         // time the first check runs.
         return std::function<bool()>([animator] { return animator->Enabled(); });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The one material serves all cases, so a colour left by an earlier world must not reach the
    // next probe.
    material.color = Color::White();
    SceneryWorld s;
    vx::Component* trigger = nullptr;
    const auto acted = c.make(s, trigger);
    // Two frames let start-up work finish before anything enters. The probe then sees only what
    // the entry did.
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
  // Start and target values are chosen so that halfway points are easy to read: field of view 60
  // to 90 passes 75, size 5 to 15 passes 10, and red 0 to 1 passes 0.5. Alpha runs the other way,
  // from 1 to 0. The clear flags stay at the changer's default of SolidColor, which differs from
  // the camera's Skybox.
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
  // Both objects belong to the world in the base class. These pointers only borrow them and are
  // valid as long as it lives.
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
  // Exact comparisons are right here, since a finished tween writes its target itself.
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
  // With no duration a tween still needs one step to act, hence the single frame before the
  // checks.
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
      {2, 2, vx::ClearMode::Depth, true},  // unknown: the camera keeps what it had
      {-1, 7, vx::ClearMode::Depth, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clearFlags << "/" << c.projection);
    CameraWorld s;
    // Depth is not reachable through the changer's two flags, so a row that expects Depth proves
    // that the camera was left alone, and a row that expects another mode proves a real change.
    s.camera->clearFlags = vx::ClearMode::Depth;
    s.camera->orthographic = true;
    s.changer->Time = 0;
    // As a scene file stores them.
    vx::ReadContext ctx;
    // Reading through the layout puts raw numbers into the enum fields, including ones without a
    // name such as 2, -1 and 7. The translation therefore meets values that the C++ enums do not
    // list.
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
  // The running tween took 90 as its target when it was made, so this changes only what the next
  // entry aims for.
  s.changer->FieldOfView = 30;
  s.EnterLine(*s.changer);  // the first tweens still run: both sets run until complete
  s.Frames(30);
  // The later tween stands each frame. It began from the first one's value of
  // its first frame (75.5) and is halfway to 30.
  EXPECT_NEAR(s.camera->fieldOfView, 52.75f, 1e-3f);
  s.Frames(30);
  // The first tween finished 30 frames ago, and from then on only the second has written.
  EXPECT_EQ(s.camera->fieldOfView, 30.0f);
}

TEST(CameraChangerTest, AnEntryWithoutACameraChangesNothingAndIsReported) {
  CameraWorld s;
  s.changer->Camera = nullptr;
  vx::ErrorCapture errors;
  s.EnterLine(*s.changer);
  s.Frames(2);
  // No tween may be left behind: one that was made without a camera would have nothing to write
  // to. The single error line also shows that the missing reference is reported once per entry,
  // not once per property.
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
  // Only the switch goes off. The other fields still get targets, so the values under the disabled
  // fog move and a later changer can start from them.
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
  // Half of the second has passed with a linear ease: start 0 to 10 stands at 5, end 100 to 50 at
  // 75, density 0.1 to 0.3 at 0.2.
  s.Frames(30);
  EXPECT_NEAR(s.Fog().color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(s.Fog().start, 5.0f, 1e-4f);
  EXPECT_NEAR(s.Fog().end, 75.0f, 1e-4f);
  EXPECT_NEAR(s.Fog().density, 0.2f, 1e-4f);
  s.Frames(30);
  auto* on = s.Make<FogChanger>("Fog On");
  // The longer time keeps the first step tiny. With the default InOutSine, one frame of 120 moves
  // the end by less than 0.01 on its way from 50 to 75, so a tolerance of 0.1 still tells a
  // correct start from a jump to another value.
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
    // Exponential is the value that the unknown row must keep. The Linear and ExponentialSquared
    // rows show a real change against it.
    s.Fog().mode = vx::FogMode::Exponential;
    auto* fog = s.Make<FogChanger>();
    fog->Mode = static_cast<FogChanger::FogMode>(c.stored);
    s.EnterLine(*fog);
    EXPECT_EQ(s.Fog().mode, c.expected);
    s.Frames(1);
    // 75 is the default FogEnd, reached in one step because Time is 0. It is checked in every row,
    // so an unknown formula must not hold back the tweens.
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
    // Area is a kind the changer has no value for, so it can only survive if the unknown row
    // leaves the light alone.
    light->type = vx::LightType::Area;
    light->shadows = vx::ShadowKind::Soft;
    light->spotAngle = 90;
    light->shadowStrength = 1;
    auto* changer = s.Make<LightChanger>();
    changer->Light = light;
    vx::ReadContext ctx;
    // The layout stores the field Type_ under the key "Type". Reading it this way also lets 3
    // stand in both enums, which neither of them names.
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
    // The spot angle goes from 90 to 10 and stands at 50 halfway, in the Directional and Point
    // rows too, where the light has no cone.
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
  // The count covers the whole world, so zero means that not one of the light's properties was
  // given a tween.
  EXPECT_EQ(s.tweens.RunningCount(), 0u);
  EXPECT_EQ(errors.Lines().size(), 1u);
}

// ---- colours ----------------------------------------------------------------

TEST(MaterialColorChangerTest, EveryLoadStartsAtOriginalColorAndEntriesEaseFromTheCurrentColour) {
  vx::Material shared("Shared");  // lives across loads, as the asset library keeps it
  // The first pass leaves the material blue with alpha 0. The second pass builds a new world
  // around the same material and must see it green again after one frame, or colours would leak
  // from one load into the next.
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
    // Both changers name the same original colour, so the result does not depend on which of them
    // starts first.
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
    // In numbers: t is 0.5167 and u is 0.0167, so red is 0.5167 * 0.9833 = 0.508 and green is
    // 0.4833 * 0.9833 = 0.475. Both tweens write the same colour in each frame, and the one made
    // later has the last word.
    EXPECT_NEAR(shared.color.r, t * (1 - u), 1e-4f);
    EXPECT_NEAR(shared.color.g, (1 - t) * (1 - u), 1e-4f);
    // The second tween has now had 61 frames, one more than its second needs, and the first has
    // ended before it. The colour left standing is the second one's target.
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
  // Half a second is 30 frames, so the first 15 bring the alpha from 1 to 0.5 and the next 15
  // bring it to 0.
  s.EnterLine(*changer);
  s.Frames(15);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  s.Frames(15);
  EXPECT_EQ(image->color.a, 0.0f);
  // Fading out is only a colour change. The widget stays active, so a later entry could ease it
  // back in.
  EXPECT_TRUE(image->IsActiveAndEnabled());
}

// ---- every tween's time and ease ----------------------------------------------

// One eased property: where it starts, where it goes, over what time and ease.
struct Eased {
  const char* name;
  // The closure holds a pointer to an object of the case's world or to the material, so it may be
  // called only while those are alive.
  std::function<float()> read;
  // The time is in seconds and belongs to this property alone, as channels of one component can
  // differ.
  float from, to, time;
  vx::Ease ease;
};

// Each changer eases every continuous property with its own Time and Ease; the
// transform animation gives each channel its own. Halfway through a second, each
// property must stand where its own curve puts it.
TEST(SceneryEaseTest, EveryPropertyFollowsItsOwnTimeAndEase) {
  // Declared outside the loop, since the material case keeps its address beyond a single world.
  vx::Material material("Shared");
  struct Case {
    const char* name;
    // Sets the component up in `s`, starts it and returns its eased properties.
    std::function<std::vector<Eased>(SceneryWorld& s)> start;
  };
  const Case cases[] = {
      {"CameraChanger",
       [](SceneryWorld& s) {
         auto* camera = s.world.CreateObject("Camera")->AddComponent<vx::Camera>();
         camera->backgroundColor = {0, 0, 0, 1};
         camera->fieldOfView = 60;
         camera->orthographicSize = 5;
         auto* c = s.Make<CameraChanger>();
         c->Camera = camera;
         c->BackgroundColor = {1, 1, 1, 0};
         c->FieldOfView = 90;
         c->CameraSize = 15;
         c->Ease = vx::Ease::InQuad;
         c->Time = 1;
         s.EnterLine(*c);
         const vx::Ease e = vx::Ease::InQuad;
         // Halfway through, InQuad gives 0.25: red 0.25, alpha 0.75, field of view 67.5 and size
         // 7.5. A linear ease would give 75 and 10, so a property that ignored its ease is caught.
         return std::vector<Eased>{{"background r", [camera] { return camera->backgroundColor.r; }, 0, 1, 1, e},
                                   {"background a", [camera] { return camera->backgroundColor.a; }, 1, 0, 1, e},
                                   {"field of view", [camera] { return camera->fieldOfView; }, 60, 90, 1, e},
                                   {"size", [camera] { return camera->orthographicSize; }, 5, 15, 1, e}};
       }},
      {"FogChanger",
       [](SceneryWorld& s) {
         s.Fog() = {.enabled = true, .color = {0, 0, 0, 1}, .start = 0, .end = 100, .density = 0.1f};
         auto* c = s.Make<FogChanger>();
         c->FogColor = {1, 1, 1, 0};
         c->FogStart = 10;
         c->FogEnd = 50;
         c->FogDensity = 0.3f;
         c->Ease = vx::Ease::OutCubic;
         // Two seconds put the check at a quarter of the way, where OutCubic gives 1 - 0.75^3 =
         // 0.578. The fog end, for example, should stand at 100 - 50 * 0.578 = 71.1.
         c->Time = 2;
         s.EnterLine(*c);
         vx::Fog* fog = &s.Fog();
         const vx::Ease e = vx::Ease::OutCubic;
         return std::vector<Eased>{{"colour g", [fog] { return fog->color.g; }, 0, 1, 2, e},
                                   {"colour a", [fog] { return fog->color.a; }, 1, 0, 2, e},
                                   {"start", [fog] { return fog->start; }, 0, 10, 2, e},
                                   {"end", [fog] { return fog->end; }, 100, 50, 2, e},
                                   {"density", [fog] { return fog->density; }, 0.1f, 0.3f, 2, e}};
       }},
      {"LightChanger",
       [](SceneryWorld& s) {
         auto* light = s.world.CreateObject("Lamp")->AddComponent<vx::Light>();
         light->range = 10;
         light->spotAngle = 90;
         light->color = {0, 0, 0, 1};
         light->intensity = 1;
         light->shadowStrength = 1;
         auto* c = s.Make<LightChanger>();
         c->Light = light;
         c->LightRange = 30;
         c->SpotAngle = 10;
         c->LightColor = {0, 1, 0, 0};
         c->Intensity = 3;
         c->ShadowStrength = 0;
         c->Ease = vx::Ease::InCubic;
         // InCubic at half time is 0.125: the range stands at 10 + 20 * 0.125 = 12.5 and the spot
         // angle at 90 - 80 * 0.125 = 80.
         c->Time = 1;
         s.EnterLine(*c);
         const vx::Ease e = vx::Ease::InCubic;
         return std::vector<Eased>{{"range", [light] { return light->range; }, 10, 30, 1, e},
                                   {"spot angle", [light] { return light->spotAngle; }, 90, 10, 1, e},
                                   {"colour g", [light] { return light->color.g; }, 0, 1, 1, e},
                                   {"colour a", [light] { return light->color.a; }, 1, 0, 1, e},
                                   {"intensity", [light] { return light->intensity; }, 1, 3, 1, e},
                                   {"shadow strength", [light] { return light->shadowStrength; }, 1, 0, 1, e}};
       }},
      {"MaterialColorChanger",
       [&material](SceneryWorld& s) {
         auto* c = s.Make<MaterialColorChanger>();
         c->Material = &material;
         c->OriginalColor = {0, 0, 0, 1};
         c->Color = {1, 1, 1, 0};
         c->Ease = vx::Ease::InQuad;
         c->Time = 0.8f;
         // The loop has set the material to white, so the black start listed below holds only once
         // this frame has written OriginalColor. It has to come before the entry, as the tween
         // reads its start from the material.
         s.Frames(1);  // the restore at start
         s.EnterLine(*c);
         vx::Material* m = &material;
         return std::vector<Eased>{{"r", [m] { return m->color.r; }, 0, 1, 0.8f, vx::Ease::InQuad},
                                   {"a", [m] { return m->color.a; }, 1, 0, 0.8f, vx::Ease::InQuad}};
       }},
      {"ImageColorChanger",
       [](SceneryWorld& s) {
         auto* image = s.world.CreateObject("Badge")->AddComponent<vx::Image>();
         image->color = {0, 0, 0, 1};
         auto* c = s.Make<ImageColorChanger>();
         c->Image = image;
         c->Color = {1, 0, 0, 0};
         c->Ease = vx::Ease::OutCubic;
         c->Time = 1;
         s.EnterLine(*c);
         return std::vector<Eased>{{"r", [image] { return image->color.r; }, 0, 1, 1, vx::Ease::OutCubic},
                                   {"a", [image] { return image->color.a; }, 1, 0, 1, vx::Ease::OutCubic}};
       }},
      {"TransformAnimation",
       [](SceneryWorld& s) {
         vx::SceneObject* box = s.world.CreateObject("Box");
         auto* a = box->AddComponent<TransformAnimation>();
         // The three channels differ in both time and ease, so a channel that borrowed a
         // neighbour's settings would miss its value. Scale, for example, is at 0.5 / 0.8 = 0.625
         // of its time, InCubic makes that 0.244, and x stands at 1 + 2 * 0.244 = 1.488.
         a->Position = {.Position = {0, 6, 0}, .Ease = vx::Ease::InQuad, .Time = 1};
         a->Rotation = {.Rotation = {0, 80, 0}, .Ease = vx::Ease::OutCubic, .Time = 2};
         a->Scale = {.Scale = {3, 3, 3}, .Ease = vx::Ease::InCubic, .Time = 0.8f};
         // Started by a direct call, with no volume involved. The frames counted in the loop begin
         // here, as they do after an entry in the other cases.
         a->LaunchAnimation();
         vx::Transform* t = &box->GetTransform();
         return std::vector<Eased>{{"position y", [t] { return t->Position().y; }, 0, 6, 1, vx::Ease::InQuad},
                                   {"rotation y", [t] { return t->Euler().y; }, 0, 80, 2, vx::Ease::OutCubic},
                                   {"scale x", [t] { return t->LocalScale().x; }, 1, 3, 0.8f, vx::Ease::InCubic}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    material.color = Color::White();
    // Declared before the list of properties, so the world is still alive whenever a probe reads
    // from it.
    SceneryWorld s;
    const std::vector<Eased> eased = c.start(s);
    s.Frames(30);
    for (const Eased& e : eased) {
      SCOPED_TRACE(e.name);
      // Progress is capped at 1 for properties whose time is shorter than the half second that has
      // passed. For a time of 2 it is 0.25, for 0.8 it is 0.625.
      const float expected = e.from + (e.to - e.from) * vx::ApplyEase(e.ease, std::min(1.0f, 0.5f / e.time));
      // The tolerance grows with the distance covered: 0.05 for the fog end, which travels 50, and
      // 0.001 for channels that travel 1 or less.
      EXPECT_NEAR(e.read(), expected, 1e-3f * std::max(1.0f, std::fabs(e.to - e.from)));
    }
  }
}

// ---- defaults -------------------------------------------------------------------

// Numbers are compared as the 32-bit floats the fields hold.
void ExpectFields(const vx::Json& actual, const vx::Json& expected, const std::string& path = "") {
  // Walks the expected keys only. Fields that the actual record has beyond them are not compared,
  // so an expected record lists just the ones it cares about.
  for (const auto& [key, value] : expected.items()) {
    const std::string at = path + "." + key;
    // ASSERT leaves only the current call. After a missing key in a nested record, the outer call
    // goes on with its next key.
    ASSERT_TRUE(actual.contains(key)) << at;
    const vx::Json& got = actual.at(key);
    if (value.is_array()) {
      // The size is settled before the loop, because the loop indexes the actual array by the
      // expected one's length.
      ASSERT_TRUE(got.is_array() && got.size() == value.size()) << at << ": " << got.dump();
      for (size_t i = 0; i < value.size(); ++i)
        EXPECT_EQ(static_cast<float>(got[i].get<double>()), static_cast<float>(value[i].get<double>())) << at;
    } else if (value.is_object()) {
      // The path grows with each level, so a failure reads like ".Position.Time" and not just
      // "Time".
      ExpectFields(got, value, at);
    } else if (value.is_number()) {
      // 0.02 parsed as a double is not equal to the same number widened from a float. Narrowing
      // both sides first makes them match.
      EXPECT_EQ(static_cast<float>(got.get<double>()), static_cast<float>(value.get<double>())) << at;
    } else {
      // Booleans and strings end up here, among them the eases, which are stored by name.
      EXPECT_EQ(got, value) << at;
    }
  }
}

template <class C>
vx::Json DefaultsOf() {
  // Built on its own, without a world, so the record holds what the field initialisers give and
  // nothing from start-up.
  C c;
  vx::WriteContext ctx;
  return vx::WriteRecord(C::StaticType().layout, C::StaticType().record(c), ctx);
}

template <class R>
vx::Json DefaultRecord() {
  // The steps are plain structs, not components, so they have no StaticType and their layout is
  // looked up by type. The braces give each field its default initialiser.
  const R r{};
  vx::WriteContext ctx;
  return vx::WriteRecord(vx::LayoutOf<R>(), &r, ctx);
}

TEST(SceneryDefaultsTest, EveryComponentAndStepStartsAtItsDefaults) {
  // These records are the values a scene file means when it leaves a field out, so a changed
  // default would alter existing scenes. Eases appear as names, while modes, kinds and shadow
  // types appear as numbers. A scale step starts at zero, unlike the scale channel of
  // TransformAnimation, which starts at one.
  const struct {
    const char* name;
    vx::Json actual;
    const char* expected;
  } cases[] = {
      {"FogChanger", DefaultsOf<FogChanger>(),
       R"({"EnableFog": true, "Mode": 0, "FogColor": [1, 1, 1, 1], "FogStart": 0, "FogEnd": 75,
           "FogDensity": 0.02, "Ease": "InOutSine", "Time": 0})"},
      {"LightChanger", DefaultsOf<LightChanger>(),
       R"({"Type": 1, "LightRange": 10, "SpotAngle": 30, "LightColor": [1, 1, 1, 1], "Intensity": 1,
           "shadowType": 1, "ShadowStrength": 0.5, "Ease": "InOutSine", "Time": 0})"},
      {"MaterialColorChanger", DefaultsOf<MaterialColorChanger>(),
       R"({"OriginalColor": [1, 1, 1, 1], "Color": [1, 1, 1, 1], "Ease": "InOutSine", "Time": 0})"},
      {"ImageColorChanger", DefaultsOf<ImageColorChanger>(),
       R"({"Color": [1, 1, 1, 1], "Ease": "InOutSine", "Time": 0})"},
      {"TransformAnimation", DefaultsOf<TransformAnimation>(),
       R"({"EnablePosition": true, "EnableRotation": true, "EnableScale": true, "LaunchByTime": false,
           "WaitTime": 0,
           "Position": {"Position": [0, 0, 0], "Ease": "InOutSine", "Time": 0, "SpaceWorld": true},
           "Rotation": {"Rotation": [0, 0, 0], "Ease": "InOutSine", "Time": 0, "SpaceWorld": true},
           "Scale": {"Scale": [1, 1, 1], "Ease": "InOutSine", "Time": 0}})"},
      {"DistanceUp", DefaultsOf<DistanceUp>(),
       R"({"DownValue": 10, "CheckDistance": 20, "Ease": "InOutSine", "Time": 1})"},
      {"MovingPosMax.Max", DefaultRecord<MovingPosMax::Max>(),
       R"({"Pos": [0, 0, 0], "Ease": "InOutSine", "PosTime": 0, "WaitTime": 0})"},
      {"RatateMax.Max", DefaultRecord<RatateMax::Max>(),
       R"({"Rot": [0, 0, 0], "Ease": "InOutSine", "PosTime": 0, "WaitTime": 0})"},
      {"ScaleMax.Max", DefaultRecord<ScaleMax::Max>(),
       R"({"Scale": [0, 0, 0], "Ease": "InOutSine", "PosTime": 0, "WaitTime": 0})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFields(c.actual, vx::Json::parse(c.expected));
  }
}

}  // namespace
}  // namespace VornexTemplate::Animations::test
