// Draws small frames offscreen (SDL "offscreen" video driver with Mesa EGL, so
// no display is needed) and reads their pixels back.
#pragma once

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/GlContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vx::testing {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // x from the left, y from the top.
  Color At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  // Fraction of the image (0..1 coordinates, y down from the top).
  Color AtFraction(float fx, float fy) const {
    return At(static_cast<int>(fx * static_cast<float>(width - 1)),
              static_cast<int>(fy * static_cast<float>(height - 1)));
  }
  static float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }
  static float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
};

class OffscreenTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 96;

  static void SetUpTestSuite() {
    context_ = GlContext::CreateOffscreen().release();
    if (context_) renderer_ = new Renderer();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
    delete context_;
    context_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(context_, nullptr) << "no offscreen OpenGL context";
    // Level 2: single-sampled, full resolution, hard shadows; exact pixels
    // except along slanted edges, which its edge pass smooths.
    world.AddSubsystem<QualitySettings>().SetLevel(2);
    world.AddSubsystem<RenderSettings>();
    world.AddSubsystem<RenderIndex>(world);
  }

  Pixels Draw(int width = kWidth, int height = kHeight) {
    renderer_->Render(world, width, height);
    Pixels p{width, height, renderer_->ReadPixels()};
    // VX_TEST_IMAGES=DIR keeps every frame drawn, for looking at a failure.
    if (const char* dir = std::getenv("VX_TEST_IMAGES")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      WritePng(std::filesystem::path(dir) / (std::string(info->name()) + "_" + std::to_string(frame_++) + ".png"),
               width, height, p.rgba);
    }
    return p;
  }
  Renderer& GetRenderer() { return *renderer_; }

  World world;

 private:
  int frame_ = 0;
  static inline GlContext* context_ = nullptr;
  static inline Renderer* renderer_ = nullptr;
};

}  // namespace vx::testing
