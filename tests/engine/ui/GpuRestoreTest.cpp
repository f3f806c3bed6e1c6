// A browser may drop a page's WebGL context and hand back an empty one. Here
// a second context on the same window stands in for the restored one: nothing
// made in the first exists in it, so every object the frame needs must be
// made again for the frame to come out the same.
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenFixture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Gl.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <SDL2/SDL.h>

namespace vx {
namespace {

using testing::Pixels;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

Pixels Frame(Renderer& renderer, World& world) {
  renderer.Render(world, kWidth, kHeight);
  return {kWidth, kHeight, renderer.ReadPixels()};
}

// The largest difference of one pixel's colour between two frames.
float LargestDifference(const Pixels& a, const Pixels& b) {
  float largest = 0.0f;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) largest = std::max(largest, Pixels::Distance(a.At(x, y), b.At(x, y)));
  return largest;
}

TEST(GpuRestore, AFrameInAFreshContextComesOutAsBeforeOnceTheObjectsAreMadeAgain) {
  std::unique_ptr<GlContext> context = GlContext::CreateOffscreen();
  ASSERT_NE(context, nullptr) << "no offscreen OpenGL context";
  World world;
  // Hard shadows and the edge pass at a lower 3D resolution: the shadow map,
  // the scene's own framebuffers and the edge shader all take part.
  world.AddSubsystem<QualitySettings>().SetLevel(2);
  world.AddSubsystem<RenderSettings>();
  world.AddSubsystem<RenderIndex>(world);
  auto renderer = std::make_unique<Renderer>();
  auto canvases = std::make_unique<CanvasRenderer>();
  renderer->AddOverlay(*canvases);

  auto* camera = world.CreateObject("camera")->AddComponent<Camera>();
  camera->clearFlags = ClearMode::Skybox;
  camera->GetTransform().SetPosition({0, 2, -6});
  camera->GetTransform().SetEuler({15, 0, 0});
  world.CreateObject("light")->AddComponent<Light>()->GetTransform().SetEuler({50, 30, 0});
  std::vector<uint8_t> checks;
  for (int i = 0; i < 4; ++i) checks.insert(checks.end(), {uint8_t(i % 3 == 0 ? 255 : 40), 200, uint8_t(60 * i), 255});
  Texture checker("checker", 2, 2, std::move(checks));
  Material material{"checked"};
  material.texture = &checker;
  {
    World::BuildScope build(world);
    for (const float x : {-1.5f, 1.5f}) {
      SceneObject* cube = world.CreateObject("cube");
      cube->GetTransform().SetPosition({x, 0, 0});
      auto* r = cube->AddComponent<MeshRenderer>();
      r->mesh = BuiltinMesh("Cube");
      r->material = &material;
    }
  }
  SceneObject* canvas = world.CreateObject("canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  const auto widget = [&](Vec2 size, Vec2 position) {
    SceneObject* o = world.CreateObject("widget", canvas);
    auto* rect = o->AddComponent<UiRect>();
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return o;
  };
  widget({30, 12}, {-40, 36})->AddComponent<RawImage>()->texture = &checker;
  auto* text = widget({80, 20}, {10, 36})->AddComponent<Text>();
  text->text = "画质 88%";
  text->fontSize = 14;

  const Pixels before = Frame(*renderer, world);

  SDL_GLContext first = SDL_GL_GetCurrentContext();
  SDL_GLContext second = SDL_GL_CreateContext(context->Window());
  ASSERT_NE(second, nullptr) << SDL_GetError();
  ASSERT_EQ(SDL_GL_MakeCurrent(context->Window(), second), 0) << SDL_GetError();
  renderer->RestoreGpuObjects();
  const Pixels after = Frame(*renderer, world);
  EXPECT_LT(LargestDifference(before, after), 0.02f);
  // What was restored keeps working as the frames go on.
  EXPECT_LT(LargestDifference(before, Frame(*renderer, world)), 0.02f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  renderer->RemoveOverlay(*canvases);
  canvases.reset();
  renderer.reset();
  SDL_GL_MakeCurrent(context->Window(), first);
  SDL_GL_DeleteContext(second);
}

}  // namespace
}  // namespace vx
