/*
 * Checks the numbers of canvas layout: the scale from reference resolution to screen, the placing
 * of one rect in its parent, whole chains of nested widgets, and the safe area. PlaceRect is
 * tested alone with a hand-made parent frame, while ScreenFrameOf is asked for an object in a
 * world and has to work through its parents up to the canvas. Rects are in screen pixels with y
 * pointing up; sizes and positions on a UiRect are in canvas units. The last test covers alpha and
 * interactability passed down through groups.
 */
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

TEST(Canvas, ScalesFromTheReferenceResolution) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
  };
  // For 1600 x 600 the width ratio is 2 and the height ratio 1. The match blends their logarithms,
  // so 0.5 gives the square root of 2 * 1, not the average 1.5.
  const Case cases[] = {
      {{1600, 1200}, 0.0f, 2.0f},            // same shape, twice the size
      {{1600, 600}, 0.0f, 2.0f},             // by width
      {{1600, 600}, 1.0f, 1.0f},             // by height
      {{1600, 600}, 0.5f, std::sqrt(2.0f)},  // halfway on the log scale
      {{1600, 600}, 3.0f, 1.0f},             // past either end: that end
      {{1600, 600}, -1.0f, 2.0f},
  };
  World world;
  auto* canvas = world.CreateObject("canvas")->AddComponent<Canvas>();
  canvas->referenceResolution = {800, 600};
  for (const Case& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // Without a reference resolution, or before the window has a size, a unit is a pixel.
  EXPECT_EQ(canvas->ScaleFactor({0, 0}), 1.0f);
  // One zero side is enough to switch scaling off; the height alone would have given 2.
  canvas->referenceResolution = {0, 600};
  EXPECT_EQ(canvas->ScaleFactor({1600, 1200}), 1.0f);
}

TEST(UiLayout, PlacesRectsByAnchorsPivotSizeAndPosition) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, size, position;
    Vec2 scale;
    Vec2 expectMin, expectMax;
  };
  // Parent: 200 x 100 pixels at (100, 50), two pixels per canvas unit.
  const LayoutFrame parent{{{100, 50}, {300, 150}}, {2, 2}};
  // Expected values follow from size = anchor span + size * unit scale * own scale. In the moved
  // case the parent's centre (200, 100) shifts by (5, -5) * 2 to (210, 90), and 20 x 10 units
  // become 40 x 20 pixels, giving (190, 80) to (230, 100).
  const Case cases[] = {
      {"centred fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {20, 10}, {0, 0}, {1, 1}, {180, 90}, {220, 110}},
      {"moved by anchored position",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {20, 10},
       {5, -5},
       {1, 1},
       {190, 80},
       {230, 100}},
      {"pinned to the top right corner", {1, 1}, {1, 1}, {1, 1}, {10, 10}, {0, 0}, {1, 1}, {280, 130}, {300, 150}},
      {"stretched, inset by a negative size",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {-20, -10},
       {0, 0},
       {1, 1},
       {120, 60},
       {280, 140}},
      {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 0}, {1, 1}, {100, 50}, {300, 70}},
      {"scaled about a corner pivot", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}, {2, 3}, {100, 50}, {140, 110}},
  };
  for (const Case& c : cases) {
    // The widget's own scale stretches its size about the pivot: 10 units at scale (2, 3) in a
    // parent of 2 pixels a unit become 40 x 60, with the pivot corner staying at (100, 50).
    const LayoutFrame f = PlaceRect({c.anchorMin, c.anchorMax, c.pivot, c.size, c.position}, c.scale, parent);
    EXPECT_NEAR(f.rect.min.x, c.expectMin.x, 1e-4f) << c.what;
    EXPECT_NEAR(f.rect.min.y, c.expectMin.y, 1e-4f) << c.what;
    EXPECT_NEAR(f.rect.max.x, c.expectMax.x, 1e-4f) << c.what;
    EXPECT_NEAR(f.rect.max.y, c.expectMax.y, 1e-4f) << c.what;
  }
}

TEST(UiLayout, NestedWidgetsFollowTheCanvasScaleAndParentScale) {
  World world;
  SceneObject* canvasObject = world.CreateObject("canvas");
  canvasObject->AddComponent<Canvas>()->referenceResolution = {400, 300};
  SceneObject* panel = world.CreateObject("panel", canvasObject);
  auto* panelRect = panel->AddComponent<UiRect>();
  panelRect->sizeDelta = {100, 100};
  panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  SceneObject* icon = world.CreateObject("icon", panel);
  auto* iconRect = icon->AddComponent<UiRect>();
  iconRect->sizeDelta = {20, 20};
  iconRect->anchoredPosition = {40, 0};
  SceneObject* loose = world.CreateObject("loose");

  const auto frame = ScreenFrameOf(*icon, {800, 600});  // canvas scale 2, panel scale 0.5
  ASSERT_TRUE(frame);
  // The panel is centred at x 400 and its inner unit is 2 * 0.5 = 1 pixel, so the icon's centre is
  // at 440 and its 20 pixel width starts at 430.
  EXPECT_NEAR(frame->rect.min.x, 400 + 40 - 10, 1e-3f);
  EXPECT_NEAR(frame->rect.Size().x, 20, 1e-3f);
  // The panel's own scale counts for its own size too: 100 * 2 * 0.5 = 100.
  EXPECT_NEAR(ScreenFrameOf(*panel, {800, 600})->rect.Size().y, 100, 1e-3f);
  EXPECT_FALSE(ScreenFrameOf(*loose, {800, 600})) << "not under a canvas";
  // An object without a rect fills its parent's.
  SceneObject* plain = world.CreateObject("plain", canvasObject);
  const auto filled = ScreenFrameOf(*plain, {800, 600});
  ASSERT_TRUE(filled);
  EXPECT_EQ(filled->rect.min, Vec2(0, 0));
  EXPECT_EQ(filled->rect.max, Vec2(800, 600));
}

// A phone's notch and home bar: widgets anchored to an edge keep clear of
// it by the inset; the canvas's scale stays the screen's.
TEST(UiLayout, CanvasesKeepClearOfTheSafeInsets) {
  World world;
  auto& ui = world.AddSubsystem<UiSystem>();
  SceneObject* canvasObject = world.CreateObject("canvas");
  canvasObject->AddComponent<Canvas>()->referenceResolution = {400, 300};
  SceneObject* corner = world.CreateObject("corner", canvasObject);
  auto* rect = corner->AddComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};  // the top right corner
  rect->sizeDelta = {10, 10};
  const Vec2 screen{800, 600};
  ui.SetSafeInsets({.left = 30, .right = 20, .top = 50, .bottom = 40});
  const auto placed = ScreenFrameOf(*corner, screen);
  ASSERT_TRUE(placed);
  // Insets are pixels, not canvas units: they are taken off as they are although the scale is 2.
  // The top inset lowers max.y because y points up.
  EXPECT_EQ(placed->rect.max, Vec2(800 - 20, 600 - 50));
  // 800 / 400 = 2 from the full screen; the inset width of 750 would have given less.
  EXPECT_EQ(placed->unitScale, Vec2(2, 2));
  const auto area = ScreenFrameOf(*canvasObject, screen);
  EXPECT_EQ(area->rect.min, Vec2(30, 40));
  ui.SetSafeInsets({.left = 900, .top = 700});
  const auto none = ScreenFrameOf(*canvasObject, screen);
  EXPECT_EQ(none->rect.Size(), Vec2(0, 0)) << "insets past the screen leave no area, not a negative one";
  ui.SetSafeInsets({});
  // Clearing the insets moves the corner back at the next query, so no frame from the earlier
  // insets may be kept.
  EXPECT_EQ(ScreenFrameOf(*corner, screen)->rect.max, screen);
}

TEST(CanvasGroup, AlphaMultipliesDownTheTree) {
  World world;
  SceneObject* outer = world.CreateObject("outer");
  SceneObject* inner = world.CreateObject("inner", outer);
  SceneObject* leaf = world.CreateObject("leaf", inner);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 1.0f);
  auto* a = outer->AddComponent<CanvasGroup>();
  auto* b = inner->AddComponent<CanvasGroup>();
  a->alpha = 0.5f;
  b->alpha = 0.4f;
  // 0.5 * 0.4 from both groups above the leaf; the leaf needs no group itself.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.2f);
  // An object's own group counts, but groups below it do not.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*outer), 0.5f);
  b->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f) << "a disabled group does not fade";
  // The inner group is still disabled, so the lock on the leaf comes from the outer one, two
  // levels up.
  a->interactable = false;
  EXPECT_FALSE(CanvasGroup::Interactable(*leaf));
  a->SetEnabled(false);
  EXPECT_TRUE(CanvasGroup::Interactable(*leaf)) << "a disabled group does not lock either";
  // An alpha eased past its ends (an overshooting curve) counts as the end.
  a->SetEnabled(true);
  b->SetEnabled(true);
  a->alpha = 1.5f;
  b->alpha = 0.4f;
  // Each alpha is clamped before multiplying: 1 * 0.4 = 0.4, where clamping just the product would
  // give 0.6.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.4f);
  b->alpha = -0.2f;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.0f);
}

}  // namespace
}  // namespace vx
