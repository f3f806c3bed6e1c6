#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace vx {
namespace {

using testing::Pixels;

// A black screen with one canvas (reference resolution = the target size, so a canvas unit is a pixel).
class CanvasDrawing : public testing::OffscreenTest {
 protected:
  std::unique_ptr<CanvasRenderer> canvasRenderer;
  SceneObject* canvas = nullptr;

  void SetUp() override {
    OffscreenTest::SetUp();
    canvasRenderer = std::make_unique<CanvasRenderer>();
    GetRenderer().AddOverlay(*canvasRenderer);
    auto* cam = world.CreateObject("camera")->AddComponent<Camera>();
    cam->clearFlags = ClearMode::SolidColor;
    cam->backgroundColor = Color::Black();
    canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  }
  void TearDown() override { GetRenderer().RemoveOverlay(*canvasRenderer); }

  // A widget object with a rect of `size` at `position` from the canvas centre.
  SceneObject* Widget(SceneObject* parent, Vec2 size, Vec2 position = {0, 0}) {
    SceneObject* o = world.CreateObject("widget", parent);
    auto* r = o->AddComponent<UiRect>();
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return o;
  }
  // Pixels inside and outside a centred rect of `size` that are not black.
  static std::pair<int, int> LitInsideOutside(const Pixels& p, Vec2 size) {
    int inside = 0, outside = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (Pixels::Brightness(p.At(x, y)) < 0.1f) continue;
        const bool in = std::abs(static_cast<float>(x) + 0.5f - p.width / 2.0f) <= size.x / 2 &&
                        std::abs(static_cast<float>(y) + 0.5f - p.height / 2.0f) <= size.y / 2;
        ++(in ? inside : outside);
      }
    return {inside, outside};
  }
};

TEST_F(CanvasDrawing, CanvasGroupAlphaBlendsAnImageHalfWay) {
  SceneObject* group = Widget(canvas, {kWidth, kHeight});
  auto* g = group->AddComponent<CanvasGroup>();
  SceneObject* inner = Widget(group, {40, 40});
  inner->AddComponent<Image>()->color = {1, 1, 1, 1};
  g->alpha = 0.5f;
  const Pixels p = Draw();
  EXPECT_NEAR(p.AtFraction(0.5f, 0.5f).r, 0.5f, 0.02f);
  EXPECT_NEAR(p.AtFraction(0.05f, 0.5f).r, 0.0f, 0.01f) << "outside the image";
  // Nested groups multiply.
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  EXPECT_NEAR(Draw().AtFraction(0.5f, 0.5f).r, 0.25f, 0.02f);
}

TEST_F(CanvasDrawing, FillAmountShowsTheLeftPart) {
  auto* image = Widget(canvas, {100, 40})->AddComponent<Image>();
  image->fillAmount = 0.5f;
  const Pixels p = Draw();
  const int row = kHeight / 2;
  EXPECT_GT(Pixels::Brightness(p.At(kWidth / 2 - 10, row)), 0.9f);
  EXPECT_LT(Pixels::Brightness(p.At(kWidth / 2 + 10, row)), 0.1f);
}

TEST_F(CanvasDrawing, ChineseTextDrawsGlyphsInsideItsRect) {
  const Vec2 size{120, 40};
  auto* text = Widget(canvas, size)->AddComponent<Text>();
  text->text = "画质：极致";
  text->fontSize = 20;
  text->alignment = TextAlignment::MiddleCenter;
  ErrorCapture errors;
  const Pixels p = Draw();
  EXPECT_FALSE(Font::Default().IsPlaceholder()) << "fontconfig should find a font with Chinese glyphs";
  EXPECT_TRUE(errors.Lines().empty());
  const auto [inside, outside] = LitInsideOutside(p, size);
  EXPECT_GT(inside, 100) << "glyph pixels inside the rect";
  EXPECT_EQ(outside, 0);
  // Glyphs, not a filled box: many pixels inside stay dark.
  EXPECT_LT(inside, static_cast<int>(size.x * size.y) / 2);
}

TEST_F(CanvasDrawing, MissingFontsAndImagesGiveOneErrorAndAVisiblePlaceholder) {
  ErrorCapture errors;
  auto font = Font::Load("title", "/nonexistent/title.ttf");
  auto sprite = Sprite::Load("badge", "/nonexistent/badge.png");
  ASSERT_EQ(errors.Lines().size(), 2u);
  EXPECT_TRUE(errors.Contains("/nonexistent/title.ttf"));
  EXPECT_TRUE(errors.Contains("/nonexistent/badge.png"));

  auto* text = Widget(canvas, {60, 20}, {0, 30})->AddComponent<Text>();
  text->font = font.get();
  text->text = "ab";
  text->fontSize = 16;
  text->alignment = TextAlignment::MiddleCenter;
  auto* image = Widget(canvas, {40, 40}, {0, -20})->AddComponent<Image>();
  image->sprite = sprite.get();
  const Pixels p = Draw();
  const Color magenta{1, 0, 1, 1};
  EXPECT_LT(Pixels::Distance(p.At(kWidth / 2 - 8, kHeight / 2 - 30), magenta), 0.1f) << "a box per character";
  int magentaPixels = 0;
  for (int y = kHeight / 2; y < kHeight / 2 + 40; ++y)
    for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x)
      magentaPixels += Pixels::Distance(p.At(x, y), magenta) < 0.2f;
  EXPECT_GT(magentaPixels, 300) << "the checkerboard placeholder";
  EXPECT_EQ(errors.Lines().size(), 2u) << "drawing logs nothing more";
}

TEST_F(CanvasDrawing, RawImageShowsItsTexture) {
  auto texture = Texture::Solid("green", {0, 1, 0, 1});
  Widget(canvas, {30, 30})->AddComponent<RawImage>()->texture = texture.get();
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {0, 1, 0, 1}), 0.02f);
}

}  // namespace
}  // namespace vx
