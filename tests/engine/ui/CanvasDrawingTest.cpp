/*
 * Draws canvases into an offscreen target and checks the pixels that come back. The fixture adds a
 * CanvasRenderer as an overlay on the renderer, with a camera that clears to black, so whatever is
 * lit comes from the UI. Tests build widgets under a canvas whose units equal pixels, call Draw
 * and sample the result at points worked out from the widget sizes. Text, images, raw images, sort
 * order, group alpha, partial fills and placeholders are covered in this way.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <cmath>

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
    // The renderer is handed a reference, not ownership, so the overlay must stay alive until
    // TearDown removes it.
    GetRenderer().AddOverlay(*canvasRenderer);
    auto* cam = world.CreateObject("camera")->AddComponent<Camera>();
    cam->clearFlags = ClearMode::SolidColor;
    cam->backgroundColor = Color::Black();
    canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  }
  // Runs before the fixture's members are destroyed, so the renderer is not left with a reference
  // to a dead overlay.
  void TearDown() override { GetRenderer().RemoveOverlay(*canvasRenderer); }

  // A widget object with a rect of `size` at `position` from the canvas centre.
  SceneObject* Widget(SceneObject* parent, Vec2 size, Vec2 position = {0, 0}) {
    SceneObject* o = world.CreateObject("widget", parent);
    auto* r = o->AddComponent<UiRect>();
    r->sizeDelta = size;
    // Positive y points up while pixel rows count down: a position of {0, 30} is centred on row
    // kHeight / 2 - 30.
    r->anchoredPosition = position;
    return o;
  }
  // Pixels inside and outside a centred rect of `size` that are not black.
  static std::pair<int, int> LitInsideOutside(const Pixels& p, Vec2 size) {
    int inside = 0, outside = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (Pixels::Brightness(p.At(x, y)) < 0.1f) continue;
        // Measures from the pixel's centre, hence the 0.5. With an even target width, a rect 40
        // wide takes in the centres from -19.5 to 19.5, exactly 40 columns.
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
  // White at alpha 0.5 over black gives 0.5, though the image's own colour is opaque.
  EXPECT_NEAR(p.AtFraction(0.5f, 0.5f).r, 0.5f, 0.02f);
  EXPECT_NEAR(p.AtFraction(0.05f, 0.5f).r, 0.0f, 0.01f) << "outside the image";
  // Nested groups multiply.
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  // The image's own group now multiplies with the outer one: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(Draw().AtFraction(0.5f, 0.5f).r, 0.25f, 0.02f);
}

// Root canvases draw by sort order, whatever order they were made in; a canvas
// inside another draws once, with its parent's tree.
TEST_F(CanvasDrawing, CanvasesDrawBySortOrderAndNestedOnesOnce) {
  // This canvas was made first but gets the higher order. If creation order decided, the green one
  // made below would cover the red.
  canvas->GetComponent<Canvas>()->sortOrder = 1;
  Widget(canvas, {40, 40})->AddComponent<Image>()->color = {1, 0, 0, 1};
  SceneObject* under = world.CreateObject("under");
  under->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  Widget(under, {60, 60})->AddComponent<Image>()->color = {0, 1, 0, 1};
  const Pixels p = Draw();
  EXPECT_LT(Pixels::Distance(p.AtFraction(0.5f, 0.5f), {1, 0, 0, 1}), 0.02f) << "the higher sort order on top";
  // Red reaches 20 pixels from the centre and green 30, so at 25 only the lower canvas shows.
  EXPECT_LT(Pixels::Distance(p.At(kWidth / 2 - 25, kHeight / 2), {0, 1, 0, 1}), 0.02f);

  // Removed at once, so the green canvas is already gone in the next Draw.
  world.DestroyImmediate(*under);
  SceneObject* nested = Widget(canvas, {kWidth, kHeight});
  nested->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  // Spans 55 to 35 pixels left of the centre, clear of the red image, so it lies over plain black.
  Image* veil = Widget(nested, {20, 20}, {-45, 0})->AddComponent<Image>();
  veil->color = {1, 1, 1, 0.5f};
  // Drawn once: half of white over the black.
  EXPECT_NEAR(Draw().At(kWidth / 2 - 45, kHeight / 2).r, 0.5f, 0.02f);
  veil->SetEnabled(false);
  EXPECT_LT(Pixels::Brightness(Draw().At(kWidth / 2 - 45, kHeight / 2)), 0.02f) << "a disabled image is not drawn";
}

// Text sits in its rect as its alignment says, and its size follows the canvas scale.
TEST_F(CanvasDrawing, TextFollowsItsAlignmentAndTheCanvasScale) {
  // Leaves a margin of 4 pixels on each side of the screen.
  auto* text = Widget(canvas, {kWidth - 8, kHeight - 8})->AddComponent<Text>();
  text->text = "画质";
  text->fontSize = 12;
  // The box around the lit pixels.
  const auto litBox = [](const Pixels& p) {
    // The corners start inverted so that the first lit pixel sets both. If nothing is lit, lo
    // stays above hi and the ASSERT_LT below stops the test.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (Pixels::Brightness(p.At(x, y)) > 0.3f) {
          lo = glm::min(lo, Vec2(x, y));
          hi = glm::max(hi, Vec2(x, y));
        }
    return std::pair{lo, hi};
  };
  const struct {
    TextAlignment alignment;
    bool right, below;  // which half of the screen it is drawn in
  } cases[] = {{TextAlignment::UpperRight, true, false},
               {TextAlignment::LowerLeft, false, true},
               {TextAlignment::LowerRight, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    text->alignment = c.alignment;
    const auto [lo, hi] = litBox(Draw());
    ASSERT_LT(lo.x, hi.x);
    // The two checks per axis together demand that the whole box lies in one half. Text across the
    // middle has lo.x in the left half and hi.x in the right, and fails one of them for either
    // expected side.
    EXPECT_EQ(lo.x > kWidth / 2.0f, c.right);
    EXPECT_EQ(hi.x < kWidth / 2.0f, !c.right);
    EXPECT_EQ(lo.y > kHeight / 2.0f, c.below);
    EXPECT_EQ(hi.y < kHeight / 2.0f, !c.below);
  }
  text->alignment = TextAlignment::MiddleCenter;
  const auto [lo1, hi1] = litBox(Draw());
  // Half the reference resolution on the same target makes one canvas unit two pixels, so the font
  // size of 12 now covers 24.
  canvas->GetComponent<Canvas>()->referenceResolution = {kWidth / 2.0f, kHeight / 2.0f};  // twice the scale
  // Halved to match: (kWidth / 2 - 4) * 2 = kWidth - 8, the same rect in pixels as before. Only
  // the glyph size differs between the two measurements.
  text->Object().GetComponent<UiRect>()->sizeDelta = {kWidth / 2.0f - 4, kHeight / 2.0f - 4};
  const auto [lo2, hi2] = litBox(Draw());
  // Lit boxes end on whole pixels, so the ratio can only be near 2.
  EXPECT_NEAR((hi2.y - lo2.y) / (hi1.y - lo1.y), 2.0f, 0.25f);
}

TEST_F(CanvasDrawing, FillAmountDrawsThePartOfTheSpriteOnItsOriginsSide) {
  // A 100 x 80 image of a sprite whose left half is red and right half blue,
  // top half bright and bottom half dim (so a cut sprite is told from a squeezed one).
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      // The first row of pixel data is the top of the image. 128 / 255 is about 0.5, the level
      // expected in the bottom half.
      const uint8_t level = y == 0 ? 255 : 128;
      rgba.insert(rgba.end(), {x == 0 ? level : uint8_t(0), 0, x == 1 ? level : uint8_t(0), 255});
    }
  Texture texture("quarters", 2, 2, std::move(rgba));
  Sprite sprite("quarters", texture);
  auto* image = Widget(canvas, {100, 80})->AddComponent<Image>();
  image->sprite = &sprite;

  using M = Image::FillMethod;
  using O = Image::FillOrigin;
  struct Case {
    const char* what;
    M method;
    O origin;
    float amount;
    // Expected colour (r, b) at the image's quarter points: left/right x top/bottom; -1 means dark.
    float leftTopRed, rightTopBlue, leftBottomRed, rightBottomBlue;
  };
  // "left half" keeps the left points at 1 and 0.5 and leaves the right ones dark. The last four
  // rows leave the range 0 to 1: 7 and 1.5 count as 1, and -2 as 0. NaN also has to count as 0,
  // although a plain std::clamp would let it through, since its comparisons with both limits are
  // false.
  const Case cases[] = {
      {"whole", M::Horizontal, O::LeftOrBottom, 1.0f, 1, 1, 0.5f, 0.5f},
      {"left half", M::Horizontal, O::LeftOrBottom, 0.5f, 1, -1, 0.5f, -1},
      {"right half", M::Horizontal, O::RightOrTop, 0.5f, -1, 1, -1, 0.5f},
      {"bottom half", M::Vertical, O::LeftOrBottom, 0.5f, -1, -1, 0.5f, 0.5f},
      {"top half", M::Vertical, O::RightOrTop, 0.5f, 1, 1, -1, -1},
      {"none", M::Horizontal, O::LeftOrBottom, 0.0f, -1, -1, -1, -1},
      {"above one is whole", M::Vertical, O::LeftOrBottom, 7.0f, 1, 1, 0.5f, 0.5f},
      {"above one from the right is whole", M::Horizontal, O::RightOrTop, 1.5f, 1, 1, 0.5f, 0.5f},
      {"below zero is none", M::Horizontal, O::RightOrTop, -2.0f, -1, -1, -1, -1},
      {"not a number is none", M::Horizontal, O::LeftOrBottom, std::nanf(""), -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const Pixels p = Draw();
    // These are the centres of the four stretched texels, where nearest and linear filtering agree
    // within the tolerance. A sprite squeezed into the left half would have its border between red
    // and blue right at the left point. The points outside, checked last, lie 5 pixels beyond the
    // 100 x 80 rect.
    const int left = kWidth / 2 - 25, right = kWidth / 2 + 25, top = kHeight / 2 - 20, bottom = kHeight / 2 + 20;
    auto expect = [&](int x, int y, float level, bool red) {
      const Color at = p.At(x, y);
      if (level < 0) {
        EXPECT_LT(Pixels::Brightness(at), 0.02f) << x << "," << y;
      } else {
        // The flag says which channel carries the level. The other must be dark, so a quarter from
        // the wrong side of the sprite is noticed.
        EXPECT_NEAR(red ? at.r : at.b, level, 0.03f) << x << "," << y;
        EXPECT_NEAR(red ? at.b : at.r, 0.0f, 0.03f) << x << "," << y;
      }
    };
    expect(left, top, c.leftTopRed, true);
    expect(right, top, c.rightTopBlue, false);
    expect(left, bottom, c.leftBottomRed, true);
    expect(right, bottom, c.rightBottomBlue, false);
    // Never past the rect.
    for (const auto& [x, y] : {std::pair{kWidth / 2, top - 25},
                               {kWidth / 2, bottom + 25},
                               {left - 30, kHeight / 2},
                               {right + 30, kHeight / 2}})
      EXPECT_LT(Pixels::Brightness(p.At(x, y)), 0.02f) << x << "," << y;
  }
}

TEST_F(CanvasDrawing, ChineseTextDrawsGlyphsInsideItsRect) {
  const Vec2 size{120, 40};
  auto* text = Widget(canvas, size)->AddComponent<Text>();
  text->text = "画质：极致";
  text->fontSize = 20;
  text->alignment = TextAlignment::MiddleCenter;
  // Set up before the first Draw, so that errors from finding the font or drawing its glyphs are
  // caught.
  ErrorCapture errors;
  const Pixels p = Draw();
  EXPECT_FALSE(Font::Default().IsPlaceholder()) << "fontconfig should find a font with Chinese glyphs";
  EXPECT_TRUE(errors.Lines().empty());
  const auto [inside, outside] = LitInsideOutside(p, size);
  EXPECT_GT(inside, 100) << "glyph pixels inside the rect";
  EXPECT_EQ(outside, 0);
  // Glyphs, not a filled box: many pixels inside stay dark.
  EXPECT_LT(inside, static_cast<int>(size.x * size.y) / 2);

  // Too long for a narrow rect, it wraps onto more lines and stays inside.
  const Vec2 narrow{50, 80};
  // Five full-width characters at size 20 need about 100 units. They fit in 120, but only two of
  // them fit side by side in 50.
  text->Object().GetComponent<UiRect>()->sizeDelta = narrow;
  const Pixels wrapped = Draw();
  EXPECT_EQ(LitInsideOutside(wrapped, narrow).second, 0);
  int litRows = 0;
  for (int y = 0; y < wrapped.height; ++y) {
    bool lit = false;
    for (int x = 0; x < wrapped.width; ++x) lit = lit || Pixels::Brightness(wrapped.At(x, y)) > 0.3f;
    // Adds 1 for each row that has a lit pixel. One line of 20 pixel glyphs lights about 20 rows,
    // so more than 30 takes at least a second line.
    litRows += lit;
  }
  EXPECT_GT(litRows, 30) << "two lines or more of 20 pixel glyphs";
}

TEST_F(CanvasDrawing, MissingFontsAndImagesGiveOneErrorAndAVisiblePlaceholder) {
  ErrorCapture errors;
  auto font = Font::Load("title", "/nonexistent/title.ttf");
  auto sprite = Sprite::Load("badge", "/nonexistent/badge.png");
  // One error for each failed load, and both loads still return an object that can be drawn. The
  // count is checked again at the end.
  ASSERT_EQ(errors.Lines().size(), 2u);
  EXPECT_TRUE(errors.Contains("/nonexistent/title.ttf"));
  EXPECT_TRUE(errors.Contains("/nonexistent/badge.png"));

  // The text box lies 20 to 40 pixels above the centre and the image from the centre to 40 below,
  // so the two placeholders do not overlap.
  auto* text = Widget(canvas, {60, 20}, {0, 30})->AddComponent<Text>();
  text->font = font.get();
  text->text = "ab";
  text->fontSize = 16;
  text->alignment = TextAlignment::MiddleCenter;
  auto* image = Widget(canvas, {40, 40}, {0, -20})->AddComponent<Image>();
  image->sprite = sprite.get();
  const Pixels p = Draw();
  const Color magenta{1, 0, 1, 1};
  // The two characters are centred on the middle column, so 8 pixels to the left falls in the box
  // of the first.
  EXPECT_LT(Pixels::Distance(p.At(kWidth / 2 - 8, kHeight / 2 - 30), magenta), 0.1f) << "a box per character";
  int magentaPixels = 0;
  // Covers exactly the 40 x 40 square of the image, 1600 pixels. Asking for more than 300 leaves
  // room for the other colour of the checkerboard.
  for (int y = kHeight / 2; y < kHeight / 2 + 40; ++y)
    for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x)
      magentaPixels += Pixels::Distance(p.At(x, y), magenta) < 0.2f;
  EXPECT_GT(magentaPixels, 300) << "the checkerboard placeholder";
  // Still the two load errors: a placeholder that logged on each draw would flood the log.
  EXPECT_EQ(errors.Lines().size(), 2u) << "drawing logs nothing more";
}

TEST_F(CanvasDrawing, RawImageShowsItsTexture) {
  auto texture = Texture::Solid("green", {0, 1, 0, 1});
  Widget(canvas, {30, 30})->AddComponent<RawImage>()->texture = texture.get();
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {0, 1, 0, 1}), 0.02f);
  // The widget is not touched and still points to the same texture, so the second Draw must notice
  // the changed content by itself.
  texture->SetPixels(1, 1, {255, 0, 0, 255});  // new pixels are shown from the next frame
  EXPECT_LT(Pixels::Distance(Draw().AtFraction(0.5f, 0.5f), {1, 0, 0, 1}), 0.02f);
}

// A raw image's uvRect and a sprite's rectangle show only their part of the
// texture: here the right half of red, red, green, green.
TEST_F(CanvasDrawing, RawImagesAndSpritesShowTheirPartOfTheTexture) {
  std::vector<uint8_t> rgba;
  for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {uint8_t(x < 2 ? 255 : 0), uint8_t(x < 2 ? 0 : 255), 0, 255});
  Texture strip("strip", 4, 1, std::move(rgba));
  // The same half is written in two ways: the sprite's rectangle gives its two corners, 0.5 to 1,
  // while the raw image's uvRect below gives a corner and a size, 0.5 plus 0.5.
  Sprite rightHalf("right half", strip, {0.5f, 0.0f, 1.0f, 1.0f});
  SceneObject* widget = Widget(canvas, {80, 40});
  auto* raw = widget->AddComponent<RawImage>();
  raw->texture = &strip;
  raw->uvRect = {0.5f, 0.0f, 0.5f, 1.0f};
  const Color green{0, 1, 0, 1};
  const auto expectGreen = [&](const char* what) {
    const Pixels p = Draw();
    // Showing the right half, these columns fall at u = 0.625, 0.75 and 0.875, all green. With the
    // whole strip the first would fall at 0.25, which is red.
    for (const int x : {kWidth / 2 - 20, kWidth / 2, kWidth / 2 + 20})
      EXPECT_LT(Pixels::Distance(p.At(x, kHeight / 2), green), 0.05f) << what << " at " << x;
  };
  expectGreen("raw image");
  // Removed first, or the raw image would still show green and hide a sprite that draws nothing.
  world.DestroyImmediate(*widget);
  Widget(canvas, {80, 40})->AddComponent<Image>()->sprite = &rightHalf;
  expectGreen("sprite");
}

}  // namespace
}  // namespace vx
