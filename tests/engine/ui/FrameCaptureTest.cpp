/*
 * Captures a small scene with a canvas over it to a PNG, loads the file back and checks single
 * pixels, then checks that impossible requests fail with an error. The scene uses three pure
 * colours, one each for background, cube and canvas bar, so a sampled pixel tells which layer was
 * drawn there.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace vx {
namespace {

TEST(FrameCapture, WritesThePngOfSceneAndCanvas) {
  // The process id keeps test runs at the same time from sharing a file; removing it first means
  // an old picture cannot pass for a new one.
  const auto file = std::filesystem::temp_directory_path() / ("vx_capture_test-" + std::to_string(::getpid()) + ".png");
  std::filesystem::remove(file);
  World world;
  world.AddSubsystem<RenderIndex>(world);
  auto* cam = world.CreateObject("camera")->AddComponent<Camera>();
  cam->clearFlags = ClearMode::SolidColor;
  cam->backgroundColor = {0, 0, 1, 1};
  Material red("red");
  red.color = {1, 0, 0, 1};
  // The scene has no light; unlit lets the cube come out as exactly 255, 0, 0.
  red.unlit = true;
  SceneObject* cube = world.CreateObject("cube");
  cube->GetTransform().SetPosition({0, 0, 4});
  auto* r = cube->AddComponent<MeshRenderer>();
  r->mesh = BuiltinMesh("Cube");
  r->material = &red;
  SceneObject* canvas = world.CreateObject("canvas");
  // Same size as the capture, so one canvas unit is one pixel and the bar fills the top 8 rows.
  canvas->AddComponent<Canvas>()->referenceResolution = {64, 48};
  SceneObject* bar = world.CreateObject("bar", canvas);
  auto* rect = bar->AddComponent<UiRect>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, 8};
  bar->AddComponent<Image>()->color = {0, 1, 0, 1};

  ASSERT_TRUE(CaptureFrame(world, 64, 48, file));
  ErrorCapture errors;
  auto png = Texture::Load("capture", file);
  ASSERT_TRUE(errors.Lines().empty());
  ASSERT_EQ(png->Width(), 64);
  ASSERT_EQ(png->Height(), 48);
  auto at = [&](int x, int y) {
    // Four bytes a pixel, rows from the top: (32, 2) starts at byte (2 * 64 + 32) * 4 = 640.
    const uint8_t* p = &png->Pixels()[static_cast<size_t>((y * 64 + x) * 4)];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(32, 2), (std::array<int, 3>{0, 255, 0})) << "the bar across the top";
  EXPECT_EQ(at(32, 26), (std::array<int, 3>{255, 0, 0})) << "the cube in the middle";
  EXPECT_EQ(at(2, 45), (std::array<int, 3>{0, 0, 255})) << "the background";
  std::filesystem::remove(file);
}

TEST(FrameCapture, RefusesBadSizesAndUnwritablePaths) {
  World world;
  struct Case {
    int width, height;
    const char* path;
  };
  for (const Case& c : {Case{0, 10, "/tmp/vx_zero.png"}, Case{10, 100000, "/tmp/vx_huge.png"},
                        Case{8, 8, "/nonexistent/dir/shot.png"}}) {
    // A fresh capture for each case, so an error from an earlier one cannot satisfy the check.
    ErrorCapture errors;
    EXPECT_FALSE(CaptureFrame(world, c.width, c.height, c.path));
    EXPECT_TRUE(errors.Contains(c.path)) << c.path;
  }
}

}  // namespace
}  // namespace vx
