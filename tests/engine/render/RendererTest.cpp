#include "OffscreenFixture.h"
#include "engine/core/Log.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <ostream>
#include <string>

namespace vx {
namespace {

using testing::Pixels;

constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

class RendererTest : public testing::OffscreenTest {
 protected:
  Camera* camera = nullptr;
  Material white{"white"};
  Material unlitWhite{"unlit white"};

  void SetUp() override {
    OffscreenTest::SetUp();
    SceneObject* o = world.CreateObject("camera");
    camera = o->AddComponent<Camera>();
    camera->clearFlags = ClearMode::SolidColor;
    camera->backgroundColor = kBackground;
    unlitWhite.unlit = true;
    RenderSettings::Of(world).ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
  }
  // Enters the scene whole, mesh and pose set, as a piece of a loaded scene does.
  MeshRenderer* AddCube(Vec3 position, Material& material, const char* mesh = "Cube") {
    World::BuildScope build(world);
    SceneObject* o = world.CreateObject("cube");
    o->GetTransform().SetPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = BuiltinMesh(mesh);
    r->material = &material;
    return r;
  }
  Light* AddLight(Vec3 euler, LightType type = LightType::Directional) {
    SceneObject* o = world.CreateObject("light");
    o->GetTransform().SetEuler(euler);
    auto* l = o->AddComponent<Light>();
    l->type = type;
    return l;
  }
  // Rows (from the top) of the centre column that are not background.
  static int CoveredRows(const Pixels& p, int column) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      if (Pixels::Distance(p.At(column, y), kBackground) > 0.1f) ++n;
    return n;
  }
  static float CoveredCentreX(const Pixels& p, int row) {
    float sum = 0;
    int n = 0;
    for (int x = 0; x < p.width; ++x)
      if (Pixels::Distance(p.At(x, row), kBackground) > 0.1f) {
        sum += static_cast<float>(x);
        ++n;
      }
    return n ? sum / static_cast<float>(n) / static_cast<float>(p.width - 1) : -1.0f;
  }
};

TEST_F(RendererTest, SolidColourClearFillsTheBackground) {
  const Pixels p = Draw();
  for (auto [fx, fy] : {std::pair{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}})
    EXPECT_LT(Pixels::Distance(p.AtFraction(fx, fy), kBackground), 0.02f);
}

// A solid background with a top colour turns from the background colour in the
// bottom row towards it in the top row, as far as its alpha says; alpha 0 (the
// default) is today's one flat colour. Drawn smaller and scaled up, the same.
TEST_F(RendererTest, SolidBackgroundTurnsTowardsItsTopColourUpTheView) {
  const struct {
    Color top;
    int level;
  } cases[] = {{{1, 1, 1, 0}, 2},
               {{1, 1, 1, 0.5f}, 2},
               {{0.9f, 0.6f, 0.2f, 1}, 2},
               {{0.9f, 0.6f, 0.2f, 1}, 0},
               {{0.9f, 0.6f, 0.2f, 1}, QualitySettings::kDefaultLevel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "top alpha " << c.top.a << ", level " << c.level);
    world.Get<QualitySettings>()->SetLevel(c.level);
    camera->backgroundTop = c.top;
    const Pixels p = Draw();
    const Color top = Lerp(kBackground, Color(c.top.r, c.top.g, c.top.b, 1), c.top.a);
    for (const float x : {0.0f, 0.5f, 1.0f}) {
      EXPECT_LT(Pixels::Distance(p.AtFraction(x, 1.0f), kBackground), 0.04f);
      EXPECT_LT(Pixels::Distance(p.AtFraction(x, 0.0f), top), 0.04f);
      EXPECT_LT(Pixels::Distance(p.AtFraction(x, 0.5f), Lerp(kBackground, top, 0.5f)), 0.04f);
    }
    if (c.top.a == 0) {
      int differing = 0;
      for (size_t i = 4; i < p.rgba.size(); i += 4) differing += !std::equal(&p.rgba[i], &p.rgba[i + 4], &p.rgba[0]);
      EXPECT_EQ(differing, 0) << "flat, as every scene without a top colour";
    }
  }
  // Fog turns the same way, so a piece deep in the fog is lost in the background
  // behind it wherever it stands in the view.
  camera->backgroundTop = {0.9f, 0.6f, 0.2f, 1};
  RenderSettings::Of(world).fog = {true, FogMode::Linear, kBackground, 1.0f, 20.0f, 0.0f};
  MeshRenderer* far = AddCube({0, 0, 30}, unlitWhite);
  far->GetTransform().SetLocalScale({200, 200, 1});
  for (const float y : {0.1f, 0.5f, 0.9f}) {
    const Pixels p = Draw();
    EXPECT_LT(Pixels::Distance(p.AtFraction(0.5f, y), Lerp(kBackground, Color(0.9f, 0.6f, 0.2f, 1), 1.0f - y)), 0.04f)
        << "at " << y;
  }
  // A sky box camera leaves the fog its own colour.
  camera->clearFlags = ClearMode::Skybox;
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.1f), kBackground), 0.04f);
}

TEST_F(RendererTest, SkyBoxClearDrawsTheSkyGradient) {
  camera->clearFlags = ClearMode::Skybox;
  camera->GetTransform().SetEuler({0, 0, 0});
  const RenderSettings& rs = RenderSettings::Of(world);
  const Pixels p = Draw();
  // Looking at the horizon: the top is towards the zenith, the bottom towards the ground.
  EXPECT_LT(Pixels::Distance(p.AtFraction(0.5f, 0.5f), rs.skyHorizon), 0.1f);
  EXPECT_LT(Pixels::Distance(p.AtFraction(0.5f, 0.0f), rs.skyZenith),
            Pixels::Distance(p.AtFraction(0.5f, 0.0f), rs.skyHorizon));
  EXPECT_LT(Pixels::Distance(p.AtFraction(0.5f, 1.0f), rs.skyGround),
            Pixels::Distance(p.AtFraction(0.5f, 1.0f), rs.skyHorizon));
}

// A second camera drawn after the first keeps the first one's picture unless it clears colour.
TEST_F(RendererTest, LaterCamerasClearAsTheirModeSays) {
  AddCube({0, 0, 5}, unlitWhite);
  auto* overlay = world.CreateObject("overlay camera")->AddComponent<Camera>();
  overlay->depth = 1.0f;
  overlay->backgroundColor = {0, 1, 0, 1};
  overlay->orthographic = true;
  overlay->GetTransform().SetPosition({3, 0, 0});  // sees the cube at 0.5 - 3 / (2 * 5 * aspect) across
  struct Case {
    ClearMode mode;
    Color corner;  // expected where neither camera sees the cube
  };
  for (const Case& c : {Case{ClearMode::SolidColor, {0, 1, 0, 1}}, Case{ClearMode::Depth, kBackground},
                        Case{ClearMode::Nothing, kBackground}}) {
    overlay->clearFlags = c.mode;
    const Pixels p = Draw();
    EXPECT_LT(Pixels::Distance(p.AtFraction(0.02f, 0.02f), c.corner), 0.02f) << "mode " << static_cast<int>(c.mode);
    // Both cameras drew the cube: the first at the centre, the second left of it, unless it cleared colour.
    const bool firstKept = c.mode != ClearMode::SolidColor;
    EXPECT_EQ(Pixels::Brightness(p.AtFraction(0.5f, 0.5f)) > 0.9f, firstKept) << "mode " << static_cast<int>(c.mode);
    EXPECT_GT(Pixels::Brightness(p.AtFraction(0.275f, 0.5f)), 0.9f) << "mode " << static_cast<int>(c.mode);
  }
}

// Left-handed +z forward: a cube placed at +x must show right of centre.
TEST_F(RendererTest, CubeAtPlusXAppearsOnTheRight) {
  AddCube({2, 0, 8}, unlitWhite);
  const Pixels p = Draw();
  const float centre = CoveredCentreX(p, p.height / 2);
  EXPECT_GT(centre, 0.6f);
}

TEST_F(RendererTest, LitCubeIsBrighterOnItsLitSide) {
  SceneObject* cube = AddCube({0, 0, 3}, white)->Object().Parent() ? nullptr : &world.Root(world.RootCount() - 1);
  cube->GetTransform().SetEuler({0, 45, 0});
  // Shining along +x: the left face (turned towards -x) catches it, the right one does not.
  AddLight({0, 90, 0});
  const Pixels p = Draw();
  const Color left = p.AtFraction(0.42f, 0.5f);
  const Color right = p.AtFraction(0.58f, 0.5f);
  EXPECT_GT(Pixels::Brightness(left), Pixels::Brightness(right) + 0.3f);
  EXPECT_NEAR(Pixels::Brightness(right), 0.2f, 0.03f) << "the dark side has ambient light only";
  // Intensity scales what the light adds to the ambient light.
  world.FindFirst<Light>()->intensity = 0.5f;
  const float dimmed = Pixels::Brightness(Draw().AtFraction(0.42f, 0.5f));
  EXPECT_NEAR(dimmed - 0.2f, (Pixels::Brightness(left) - 0.2f) * 0.5f, 0.03f);
  // The dark side shows the scene's ambient light, whatever it is.
  RenderSettings::Of(world).ambientLight = {0.5f, 0.4f, 0.3f, 1.0f};
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.58f, 0.5f), {0.5f, 0.4f, 0.3f, 1}), 0.03f);
}

// The shader holds a fixed number of lights: lights turned down to nothing
// give up their places, and of the rest the dimmest are left out.
TEST_F(RendererTest, LightsPastTheShaderLimitLeaveOutTheOffAndTheDimmest) {
  MeshRenderer* wall = AddCube({0, 0, 5}, white);
  wall->GetTransform().SetLocalScale({20, 20, 1});
  constexpr int kShaderLights = 8;
  {
    std::vector<Light*> off;
    for (int i = 0; i < kShaderLights; ++i) {
      off.push_back(AddLight({0, 0, 0}));
      off.back()->intensity = 0.0f;  // as a light changer leaves a light it faded out
    }
    Light* lamp = AddLight({0, 0, 0}, LightType::Point);
    lamp->GetTransform().SetPosition({0, 0, 3});
    lamp->range = 3.0f;
    EXPECT_GT(Pixels::Brightness(Draw().AtFraction(0.5f, 0.5f)), 0.5f) << "the lamp behind the lights that are off";
    world.DestroyImmediate(lamp->Object());
    for (Light* l : off) world.DestroyImmediate(l->Object());
  }
  {
    // Directional lights come first: they light everything.
    std::vector<Light*> lamps;
    for (int i = 0; i < kShaderLights; ++i) {
      lamps.push_back(AddLight({0, 0, 0}, LightType::Point));
      lamps.back()->GetTransform().SetPosition({0, 50, 0});  // far out of range of the wall
      lamps.back()->intensity = 2.0f;
    }
    Light* sun = AddLight({0, 0, 0});
    EXPECT_GT(Pixels::Brightness(Draw().AtFraction(0.5f, 0.5f)), 0.9f) << "the sun behind the lamps";
    world.DestroyImmediate(sun->Object());
    for (Light* l : lamps) world.DestroyImmediate(l->Object());
  }
  for (int i = 0; i < kShaderLights; ++i) AddLight({0, 0, 0})->intensity = 0.01f;
  AddLight({0, 0, 0})->intensity = 1.0f;  // made last, brightest
  EXPECT_GT(Pixels::Brightness(Draw().AtFraction(0.5f, 0.5f)), 0.9f);
}

TEST_F(RendererTest, PointSpotAndAreaLightsLightWhatIsInRange) {
  // A wall facing the camera, lit from just in front of it.
  MeshRenderer* wall = AddCube({0, 0, 5}, white);
  wall->GetTransform().SetLocalScale({20, 20, 1});
  struct Case {
    LightType type;
    Vec3 position;
  };
  for (const Case& c :
       {Case{LightType::Point, {0, 0, 3}}, Case{LightType::Spot, {0, 0, 3}}, Case{LightType::Area, {0, 0, 3.5f}}}) {
    Light* l = AddLight({0, 0, 0}, c.type);
    l->GetTransform().SetPosition(c.position);
    l->range = 3.0f;
    l->spotAngle = 30.0f;
    const Pixels lit = Draw();
    const float centre = Pixels::Brightness(lit.AtFraction(0.5f, 0.5f));
    const float edge = Pixels::Brightness(lit.AtFraction(0.02f, 0.5f));
    EXPECT_GT(centre, 0.5f) << "light type " << static_cast<int>(c.type);
    EXPECT_NEAR(edge, 0.2f, 0.03f) << "beyond range or cone: ambient only, type " << static_cast<int>(c.type);
    if (c.type == LightType::Area) {
      l->GetTransform().SetEuler({0, 180, 0});  // its back to the wall
      EXPECT_NEAR(Pixels::Brightness(Draw().AtFraction(0.5f, 0.5f)), 0.2f, 0.03f)
          << "an area light lights its front only";
    }
    if (c.type == LightType::Spot) {
      // 22 degrees off the axis is outside a 30 degree cone (15 each side) though well in range.
      const Vec3 vp = camera->WorldToViewportPoint({0.6f, 0, 4.5f});
      EXPECT_NEAR(Pixels::Brightness(lit.AtFraction(vp.x, 1.0f - vp.y)), 0.2f, 0.03f) << "outside the cone";
    }
    world.DestroyImmediate(l->Object());
  }
}

TEST_F(RendererTest, FogApproachesItsColourWithDistanceForEachFormula) {
  const Color fogColor{0.9f, 0.2f, 0.1f, 1.0f};
  MeshRenderer* cube = AddCube({0, 0, 5}, unlitWhite);
  Fog& fog = RenderSettings::Of(world).fog;
  for (FogMode mode : {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared}) {
    fog = {true, mode, fogColor, 2.0f, 40.0f, 0.05f};
    float last = 1e9f;
    for (float distance : {4.0f, 12.0f, 24.0f}) {
      cube->GetTransform().SetPosition({0, 0, distance + 0.5f});  // the near face at `distance`
      const Color c = Draw().AtFraction(0.5f, 0.5f);
      const float towardsFog = Pixels::Distance(c, fogColor);
      EXPECT_LT(towardsFog, last) << "mode " << static_cast<int>(mode) << " at " << distance;
      last = towardsFog;
      const float v = fog.Visibility(distance);
      const Color expected = Lerp(fogColor, Color::White(), v);
      EXPECT_LT(Pixels::Distance(c, expected), 0.05f) << "mode " << static_cast<int>(mode) << " at " << distance;
    }
    // Switched off, the formula and its values are kept but nothing is fogged.
    fog.enabled = false;
    EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), Color::White()), 0.02f)
        << "mode " << static_cast<int>(mode);
  }
}

TEST_F(RendererTest, OrthographicAndPerspectiveViewsOfOneCubeDiffer) {
  MeshRenderer* cube = AddCube({0, 0, 10}, unlitWhite);
  camera->fieldOfView = 60.0f;
  camera->orthographicSize = 2.0f;
  const int column = kWidth / 2;
  // Perspective: a unit cube 10 units away (near face at 9.5) covers 1 / (2 * 9.5 * tan 30°) of the height.
  camera->orthographic = false;
  const int perspectiveNear = CoveredRows(Draw(), column);
  EXPECT_NEAR(perspectiveNear, kHeight / (2 * 9.5 * std::tan(glm::radians(30.0))), 2.0);
  cube->GetTransform().SetPosition({0, 0, 20});
  EXPECT_LT(CoveredRows(Draw(), column), perspectiveNear) << "farther is smaller in perspective";
  // Orthographic: a unit cube covers 1 / (2 * size) of the height wherever it is.
  camera->orthographic = true;
  const int orthoFar = CoveredRows(Draw(), column);
  cube->GetTransform().SetPosition({0, 0, 10});
  EXPECT_EQ(CoveredRows(Draw(), column), orthoFar);
  EXPECT_NEAR(orthoFar, kHeight / 4.0, 1.0);
}

TEST_F(RendererTest, ExplicitProjectionMatrixIsHonoured) {
  AddCube({0, 0, 10}, unlitWhite);
  EXPECT_NEAR(CoveredCentreX(Draw(), kHeight / 2), 0.5f, 0.02f);
  // Shift clip space right by half the view: the cube's centre moves to 3/4 across.
  camera->aspect = static_cast<float>(kWidth) / kHeight;
  camera->SetProjectionMatrix(glm::translate(Mat4(1.0f), Vec3(0.5f, 0, 0)) * camera->ImplicitProjectionMatrix());
  EXPECT_NEAR(CoveredCentreX(Draw(), kHeight / 2), 0.75f, 0.02f);
  camera->ResetProjectionMatrix();
  EXPECT_NEAR(CoveredCentreX(Draw(), kHeight / 2), 0.5f, 0.02f);
}

TEST_F(RendererTest, DirectionalShadowsFollowTheQualityLevel) {
  camera->GetTransform().SetPosition({0, 6, -6});
  camera->GetTransform().SetEuler({45, 0, 0});
  MeshRenderer* floor = AddCube({0, 0, 0}, white, "Plane");
  floor->GetTransform().SetLocalScale({3, 1, 3});
  MeshRenderer* caster = AddCube({0, 1.5f, 0}, white);
  Light* sun = AddLight({90, 0, 0});  // straight down
  sun->shadows = ShadowKind::Soft;
  sun->shadowStrength = 1.0f;
  // The floor just in front of the cube (towards the camera) is in its shadow; further out it is not.
  const Vec3 underFront{0, 0, -0.45f}, open{2.5f, 0, -2.5f};
  auto brightnessAt = [&](const Pixels& p, Vec3 point) {
    const Vec3 vp = camera->WorldToViewportPoint(point);
    return Pixels::Brightness(p.AtFraction(vp.x, 1.0f - vp.y));
  };
  for (int level : {2, 4}) {
    world.Get<QualitySettings>()->SetLevel(level);
    const Pixels p = Draw();
    EXPECT_LT(brightnessAt(p, underFront), brightnessAt(p, open) - 0.4f) << "level " << level;
  }
  // Of two suns that ask for shadows the brighter casts them: a dim one shining
  // along the floor would cast none onto it.
  {
    world.Get<QualitySettings>()->SetLevel(2);
    Light* low = AddLight({0, 90, 0});
    low->intensity = 0.3f;
    low->shadows = ShadowKind::Hard;
    const Pixels p = Draw();
    EXPECT_LT(brightnessAt(p, underFront), brightnessAt(p, open) - 0.4f);
    world.DestroyImmediate(low->Object());
  }
  // Strength scales how much of the light a shadow takes.
  {
    world.Get<QualitySettings>()->SetLevel(2);
    const Pixels full = Draw();
    sun->shadowStrength = 0.5f;
    const Pixels half = Draw();
    sun->shadowStrength = 1.0f;
    // Ambient light only in full shadow; at half strength half of the sun's 1 comes back.
    EXPECT_NEAR(brightnessAt(half, underFront), brightnessAt(full, underFront) + 0.5f, 0.05f);
  }
  // Either end may opt out: a caster that casts none, a floor that takes none.
  for (bool* flag : {&caster->castShadows, &floor->receiveShadows}) {
    *flag = false;
    const Pixels p = Draw();
    EXPECT_NEAR(brightnessAt(p, underFront), brightnessAt(p, open), 0.05f);
    *flag = true;
  }
  // Past what the shadow map covers nothing is shadowed: with a reach of 4 the
  // map covers a small box ahead of the camera that ends above the floor.
  {
    world.Get<QualitySettings>()->SetLevel(2);
    Renderer& renderer = GetRenderer();
    const float reach = renderer.shadowDistance;
    renderer.shadowDistance = 4.0f;
    const Pixels p = Draw();
    renderer.shadowDistance = reach;
    EXPECT_GT(brightnessAt(p, open), 0.9f);
    EXPECT_GT(brightnessAt(p, underFront), 0.9f);
    EXPECT_GT(brightnessAt(p, {0, 0, -3.5f}), 0.9f) << "under the map, beyond its depth";
  }
  world.Get<QualitySettings>()->SetLevel(1);  // no shadows
  const Pixels p = Draw();
  EXPECT_NEAR(brightnessAt(p, underFront), brightnessAt(p, open), 0.05f);
}

// A floor with nothing over it is lit alike all over, at every level with
// shadows and for suns from high to low: the depth bias keeps it from
// shadowing itself (acne). A cube standing on it still shadows the floor right
// at its foot: the bias is not so large that shadows come loose (peter-panning).
TEST_F(RendererTest, ShadowsHaveNoAcneAndMeetTheirCaster) {
  camera->GetTransform().SetPosition({0, 6, -6});
  camera->GetTransform().SetEuler({45, 0, 0});
  MeshRenderer* floor = AddCube({0, 0, 0}, white, "Plane");
  floor->GetTransform().SetLocalScale({3, 1, 3});
  MeshRenderer* caster = AddCube({0, 0.5f, 0}, white);
  Light* sun = AddLight({50, 180, 0});
  sun->shadows = ShadowKind::Soft;
  sun->shadowStrength = 1.0f;
  const auto brightnessAt = [&](const Pixels& p, Vec3 point) {
    const Vec3 vp = camera->WorldToViewportPoint(point);
    return Pixels::Brightness(p.AtFraction(vp.x, 1.0f - vp.y));
  };
  for (int level = 2; level < QualitySettings::kLevelCount; ++level) {
    world.Get<QualitySettings>()->SetLevel(level);
    for (const float elevation : {85.0f, 50.0f, 25.0f}) {
      SCOPED_TRACE(::testing::Message() << "level " << level << ", sun " << elevation << " degrees up");
      sun->GetTransform().SetEuler({elevation, 180 + 35, 0});
      caster->Object().SetActive(false);
      const Pixels open = Draw();
      float lo = 1, hi = 0;
      for (float x = -2.5f; x <= 2.5f; x += 0.1f)
        for (float z = -2.5f; z <= 2.5f; z += 0.1f) {
          const float b = brightnessAt(open, {x, 0, z});
          lo = std::min(lo, b);
          hi = std::max(hi, b);
        }
      EXPECT_LT(hi - lo, 0.02f);
      caster->Object().SetActive(true);
    }
    // Straight towards the camera from the cube's front face, a tenth of a unit out.
    sun->GetTransform().SetEuler({50, 180, 0});
    const Pixels p = Draw();
    EXPECT_LT(brightnessAt(p, {0, 0, -0.6f}), brightnessAt(p, {2, 0, -2}) - 0.4f) << "level " << level;
  }
}

TEST_F(RendererTest, TransparentSurfacesBlendOverOpaqueOnes) {
  MeshRenderer* back = AddCube({0, 0, 10}, unlitWhite);
  back->GetTransform().SetLocalScale({20, 20, 1});
  Material glass("glass");
  glass.color = {1, 0, 0, 0.5f};
  glass.unlit = true;
  glass.transparent = true;
  AddCube({0, 0, 5}, glass);
  const Color c = Draw().AtFraction(0.5f, 0.5f);
  EXPECT_NEAR(c.r, 1.0f, 0.02f);
  EXPECT_NEAR(c.g, 0.5f, 0.02f);
  EXPECT_NEAR(c.b, 0.5f, 0.02f);
  // Two panes, the far one made first and the near one last or the other way
  // round: the near one's colour is always laid over the far one's.
  Material blue("blue glass");
  blue.color = {0, 0, 1, 0.5f};
  blue.unlit = true;
  blue.transparent = true;
  for (const bool nearFirst : {false, true}) {
    SCOPED_TRACE(nearFirst);
    for (MeshRenderer* r : world.FindAll<MeshRenderer>())
      if (r->material.Get() != &unlitWhite) world.DestroyImmediate(r->Object());
    if (nearFirst) AddCube({0, 0, 5}, glass);
    AddCube({0, 0, 7}, blue);
    if (!nearFirst) AddCube({0, 0, 5}, glass);
    // White, then blue at half: (0.5, 0.5, 1); then red at half: (0.75, 0.25, 0.5).
    const Color both = Draw().AtFraction(0.5f, 0.5f);
    EXPECT_NEAR(both.r, 0.75f, 0.02f);
    EXPECT_NEAR(both.g, 0.25f, 0.02f);
    EXPECT_NEAR(both.b, 0.5f, 0.02f);
  }
}

TEST_F(RendererTest, BatchesByMeshAndMaterialAndCullsWhatIsOffScreen) {
  Material red("red");
  red.color = {1, 0, 0, 1};
  for (int i = 0; i < 200; ++i) {
    AddCube({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 30}, i % 2 ? white : red);
    AddCube({0, 0, -10.0f - static_cast<float>(i)}, white);  // behind the camera
  }
  AddCube({0, 0, 25}, white, "Sphere");
  Draw();
  const RenderStats& s = GetRenderer().Stats();
  EXPECT_EQ(s.drawCalls, 4) << "white cubes, red cubes, one sphere, the edge smoothing pass";
  EXPECT_EQ(s.culled, 200u);
  EXPECT_EQ(s.instancesDrawn, 201u);
}

// White edges on the background. Every level smooths a slanted edge: pixels
// in between along it, in nearly every row it crosses. The cheap levels draw
// smaller and scale up, which blurs straight edges too, and smooth edges in a
// pass of their own, which leaves straight edges at full resolution sharp; the
// default level and up multisample.
TEST_F(RendererTest, EveryLevelSmoothsSlantedEdgesAndOnlyScalingBlursStraightOnes) {
  MeshRenderer* cube = AddCube({0, 0, 5}, unlitWhite);
  const auto between = [](const Color& c) {
    return Pixels::Distance(c, kBackground) > 0.03f && Pixels::Distance(c, Color::White()) > 0.03f;
  };
  const auto count = [&](const Pixels& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += between(p.At(x, y));
    return n;
  };
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    world.Get<QualitySettings>()->SetLevel(level);
    // Upright, the centre row crosses only its sides and the centre column only its top and bottom.
    cube->GetTransform().SetEuler({0, 0, 0});
    const Pixels upright = Draw();
    const int acrossSides = count(upright, 0, kHeight / 2, kWidth, kHeight / 2 + 1);
    const int downTopAndBottom = count(upright, kWidth / 2, 0, kWidth / 2 + 1, kHeight);
    if (level == 2) EXPECT_EQ(acrossSides + downTopAndBottom, 0);
    if (level < 2) {
      EXPECT_GT(acrossSides, 0);
      EXPECT_GT(downTopAndBottom, 0);
    }
    // Slanted: each row that meets the cube has pixels in between at its left edge.
    cube->GetTransform().SetEuler({0, 0, 30});
    const Pixels slanted = Draw();
    int rows = 0, smoothed = 0;
    for (int y = 0; y < kHeight; ++y) {
      int x = 0;
      while (x < kWidth && Pixels::Distance(slanted.At(x, y), kBackground) <= 0.03f) ++x;
      if (x == kWidth) continue;
      ++rows;
      // Up to two pixels either side of where the background ends: a nearly level
      // stretch of the edge shows its smoothing in the rows above and below.
      smoothed += count(slanted, std::max(x - 2, 0), y, std::min(x + 3, kWidth), y + 1) > 0;
    }
    EXPECT_GT(rows, 20);
    EXPECT_GE(smoothed, rows * 8 / 10) << smoothed << " of " << rows << " rows";
  }
}

// A material's texture is multiplied by its colour.
TEST_F(RendererTest, MaterialTextureIsTintedByTheMaterialColour) {
  auto orange = Texture::Solid("orange", {1.0f, 0.5f, 0.0f, 1.0f});
  unlitWhite.texture = orange.get();
  AddCube({0, 0, 5}, unlitWhite);
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {1.0f, 0.5f, 0.0f, 1}), 0.03f);
  unlitWhite.color = {0.5f, 1.0f, 1.0f, 1.0f};
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {0.5f, 0.5f, 0.0f, 1}), 0.03f);
}

// Scaled unevenly, a surface's normals turn the other way from its shape: a
// sphere flattened to a disc faces up nearly all over its top.
TEST_F(RendererTest, UnevenScaleTurnsNormalsWithTheSurface) {
  MeshRenderer* disc = AddCube({0, 0, 6}, white, "Sphere");
  disc->GetTransform().SetLocalScale({4, 1, 4});
  AddLight({90, 0, 0});  // straight down
  // 30 degrees up the front of the unit sphere, scaled: (0, 0.25, -0.433 * 4).
  const Pixels p = Draw();
  const Vec3 vp = camera->WorldToViewportPoint({0, 0.25f, 6 - 0.433f * 4});
  // Its normal is (0, 0.5, -0.217) normalised, nearly up: lit near fully, not
  // (0, 0.5, -3.46) as the shape's own turn would give.
  EXPECT_GT(Pixels::Brightness(p.AtFraction(vp.x, 1.0f - vp.y)), 0.85f);
}

TEST_F(RendererTest, MissingMaterialDrawsMagenta) {
  AddCube({0, 0, 5}, white)->material = nullptr;
  const Color c = Draw().AtFraction(0.5f, 0.5f);
  EXPECT_LT(Pixels::Distance(c, {1, 0, 1, 1}), 0.05f);
}

TEST_F(RendererTest, ParticlesDrawWhileTheyLive) {
  SceneObject* o = world.CreateObject("burst");
  o->GetTransform().SetPosition({0, 0, 5});
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->speed = 0.0f;
  ps->size = 1.0f;
  ps->gravity = 0.0f;
  ps->startColor = ps->endColor = {0, 1, 0, 1};
  ps->Play();
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {0, 1, 0, 1}), 0.05f);
  ps->SetEnabled(false);  // its particles are hidden, not lost
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), kBackground), 0.05f);
  ps->SetEnabled(true);
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {0, 1, 0, 1}), 0.05f);
  ps->Stop();
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), kBackground), 0.05f);
}

// Still pieces are gathered from the world's index by where they were filed.
// One that then moves into view (by its own transform, its parent's, a
// reparenting) or is enabled again is drawn at once where it now is.
enum class Change { Moved, ParentMoved, Reparented, Reenabled };

struct ChangeCase {
  const char* name;
  Change change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class StillPieceTest : public RendererTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StillPieceTest, IsDrawnWhereItIsAfterAChange) {
  const Change change = GetParam().change;
  SceneObject* behind = world.CreateObject("behind");  // behind the camera
  behind->GetTransform().SetPosition({0, 0, -10});
  SceneObject* ahead = world.CreateObject("ahead");
  ahead->GetTransform().SetPosition({0, 0, 6});
  MeshRenderer* cube = AddCube(change == Change::Reenabled ? Vec3(0, 0, 6) : Vec3(0, 0, -10), unlitWhite);
  if (change == Change::ParentMoved || change == Change::Reparented) cube->Object().SetParent(behind);
  for (int i = 0; i < 40; ++i) Draw();  // long enough to be filed as still
  ASSERT_EQ(RenderIndex::Of(world).StillCount(), 1u);
  if (change == Change::Reenabled) {
    cube->SetEnabled(false);
    EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), kBackground), 0.05f);
    for (int i = 0; i < 40; ++i) Draw();
  } else {
    EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), kBackground), 0.05f);
  }

  switch (change) {
    case Change::Moved:
      cube->GetTransform().SetPosition({0, 0, 6});
      break;
    case Change::ParentMoved:
      behind->GetTransform().SetPosition({0, 0, 6});
      break;
    case Change::Reparented:
      cube->Object().SetParent(ahead, false);
      break;
    case Change::Reenabled:
      cube->SetEnabled(true);
      break;
  }
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {1, 1, 1, 1}), 0.05f);
  // Settled again at its new place, it is still drawn there.
  for (int i = 0; i < 40; ++i) Draw();
  EXPECT_EQ(RenderIndex::Of(world).StillCount(), 1u);
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {1, 1, 1, 1}), 0.05f);
  EXPECT_EQ(GetRenderer().Stats().instancesDrawn, 1u);
}

INSTANTIATE_TEST_SUITE_P(Changes, StillPieceTest,
                         ::testing::Values(ChangeCase{"Moved", Change::Moved},
                                           ChangeCase{"ParentMoved", Change::ParentMoved},
                                           ChangeCase{"Reparented", Change::Reparented},
                                           ChangeCase{"Reenabled", Change::Reenabled}),
                         [](const auto& row) { return std::string(row.param.name); });

// The shadow map draws still pieces the camera does not see: a cube high above
// the camera's view still shades the floor in it.
TEST_F(RendererTest, StillPieceOutOfViewCastsItsShadowIntoIt) {
  camera->GetTransform().SetPosition({0, 6, -6});
  camera->GetTransform().SetEuler({45, 0, 0});
  MeshRenderer* floor = AddCube({0, 0, 0}, white, "Plane");
  floor->GetTransform().SetLocalScale({3, 1, 3});
  AddCube({0, 20, 0}, white);  // filed apart from the floor, in a cell above it
  Light* sun = AddLight({90, 0, 0});
  sun->shadows = ShadowKind::Hard;
  sun->shadowStrength = 1.0f;
  const auto brightnessAt = [&](const Pixels& p, Vec3 point) {
    const Vec3 vp = camera->WorldToViewportPoint(point);
    return Pixels::Brightness(p.AtFraction(vp.x, 1.0f - vp.y));
  };
  const Vec3 under{0, 0, -0.3f}, open{2.5f, 0, -2.5f};
  const Vec3 top = camera->WorldToViewportPoint({0, 19.5f, 0});  // the caster's lowest face
  ASSERT_FALSE(top.z > 0.0f && top.y >= 0.0f && top.y <= 1.0f) << "the caster must be out of view";
  for (uint64_t i = 0; i <= RenderIndex::kSettleFrames; ++i) Draw();  // the scaled floor settles and is filed
  const Pixels p = Draw();
  EXPECT_LT(brightnessAt(p, under), brightnessAt(p, open) - 0.4f);
  EXPECT_EQ(RenderIndex::Of(world).StillCount(), 2u);
}

// A mesh whose geometry is replaced in place is drawn with the new geometry,
// and a still piece using it is filed again by the new bounds.
TEST_F(RendererTest, MeshGeometryChangedInPlaceIsDrawnAndFiledAnew) {
  auto mesh = MakeCubeMesh("shifting");
  MeshRenderer* piece = AddCube({0, 0, 6}, unlitWhite);
  piece->mesh = mesh.get();
  for (int i = 0; i < 40; ++i) Draw();
  ASSERT_EQ(RenderIndex::Of(world).StillCount(), 1u);
  std::vector<Vertex> v = mesh->Vertices();
  for (Vertex& p : v) p.position.x += 8.0f;
  mesh->SetGeometry(v, std::vector<uint32_t>(mesh->Indices()));
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), kBackground), 0.05f) << "not where it was";
  // Turned towards the new place, the old one out of view: drawn there.
  camera->GetTransform().SetEuler({0, glm::degrees(std::atan2(8.0f, 6.0f)), 0});
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {1, 1, 1, 1}), 0.05f);
  for (int i = 0; i < 40; ++i) Draw();
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {1, 1, 1, 1}), 0.05f);
}

// A still piece whose mesh is swapped is taken out of the index the first
// frame it is gathered, drawn with the new mesh, and filed again with the new
// mesh's bounds once it has kept still; destroyed, it leaves the index.
TEST_F(RendererTest, StillPieceWithASwappedMeshIsRefiled) {
  MeshRenderer* piece = AddCube({0, 0, 6}, unlitWhite);
  for (int i = 0; i < 2; ++i) Draw();
  RenderIndex& index = RenderIndex::Of(world);
  ASSERT_EQ(index.StillCount(), 1u);
  piece->mesh = BuiltinMesh("Sphere");
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {1, 1, 1, 1}), 0.05f);
  EXPECT_EQ(index.WalkedCount(), 1u);
  for (int i = 0; i < 40; ++i) Draw();
  EXPECT_EQ(index.StillCount(), 1u);
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {1, 1, 1, 1}), 0.05f);

  // Destroyed, it leaves the index and nothing of it is drawn.
  world.DestroyImmediate(piece->Object());
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), kBackground), 0.05f);
  EXPECT_EQ(index.StillCount() + index.WalkedCount(), 0u);
}

}  // namespace
}  // namespace vx
