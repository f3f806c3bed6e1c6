/*
 * Runs the ready-made widget tweens against one panel and steps time by hand. Each property is
 * wrapped in a case that reads, writes and tweens it as a Vec4, so a single test body covers
 * colours, an alpha and a position. The other tests check how tweens end early, by a kill on one
 * component or by the destruction of the object that carries them.
 */
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vx {
namespace {

// One panel carrying every widget property these tweens drive.
struct Panel {
  // The world comes first because the members below are built from it in declaration order, and it
  // is destroyed last.
  World world;
  Tweens& tweens = world.AddSubsystem<Tweens>();
  SceneObject* object = world.CreateObject("panel");
  Image* image = object->AddComponent<Image>();
  // The label sits on a child object, so destroying the panel's object takes the label with it.
  Text* label = world.CreateObject("label", object)->AddComponent<Text>();
  CanvasGroup* group = object->AddComponent<CanvasGroup>();
  UiRect* rect = object->AddComponent<UiRect>();
};

// One ready-made tween, seen through its property as a Vec4.
struct PropertyCase {
  const char* name;
  std::function<Vec4(Panel&)> read;
  std::function<void(Panel&, const Vec4&)> write;
  std::function<TweenHandle(Panel&, const Vec4& end, float duration, Ease)> tween;
  Vec4 start;
  Vec4 end;
};

Vec4 AsVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color AsColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// The widget is looked up through the function on each call, not stored, because every case runs
// on a fresh Panel.
PropertyCase WidgetColorCase(const char* name, Graphic& (*widget)(Panel&)) {
  return {name,
          [widget](Panel& p) { return AsVec4(widget(p).color); },
          [widget](Panel& p, const Vec4& v) { widget(p).color = AsColor(v); },
          [widget](Panel& p, const Vec4& e, float d, Ease ease) {
            return TweenColor(p.tweens, widget(p), AsColor(e), d, ease);
          },
          {0.1f, 0.2f, 0.3f, 0.0f},
          {0.9f, 0.6f, 0.0f, 1.0f}};
}

std::vector<PropertyCase> UiCases() {
  return {
      WidgetColorCase("image colour", [](Panel& p) -> Graphic& { return *p.image; }),
      WidgetColorCase("text colour", [](Panel& p) -> Graphic& { return *p.label; }),
      {"canvas group alpha",
       [](Panel& p) { return Vec4(p.group->alpha, 0, 0, 0); },
       [](Panel& p, const Vec4& v) { p.group->alpha = v.x; },
       [](Panel& p, const Vec4& e, float d, Ease ease) { return TweenAlpha(p.tweens, *p.group, e.x, d, ease); },
       {0.2f, 0, 0, 0},
       {0.9f, 0, 0, 0}},
      // Fractions of a canvas unit, kept: anchored positions are not snapped.
      {"rect anchored position",
       [](Panel& p) { return Vec4(p.rect->anchoredPosition, 0, 0); },
       [](Panel& p, const Vec4& v) { p.rect->anchoredPosition = Vec2(v); },
       [](Panel& p, const Vec4& e, float d, Ease ease) {
         return TweenAnchoredPosition(p.tweens, *p.rect, Vec2(e), d, ease);
       },
       {-40.0f, 12.5f, 0, 0},
       {10.3f, -4.7f, 0, 0}},
  };
}

TEST(UiTweensTest, EachTweenStartsFromTheLivePropertyAndEndsOnItsTarget) {
  for (const PropertyCase& c : UiCases()) {
    SCOPED_TRACE(c.name);
    Panel p;
    const TweenHandle h = c.tween(p, c.end, 2.0f, Ease::InQuad);
    c.write(p, c.start);  // set after the tween was made: the start is read at its first step
    p.tweens.Step(1.0f);
    // InQuad squares the time, and 0.5 * 0.5 = 0.25. For the group alpha that is 0.2 + 0.7 * 0.25
    // = 0.375.
    const Vec4 half = c.start + (c.end - c.start) * 0.25f;  // InQuad at half time
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.read(p)[i], half[i], 1e-5f) << "channel " << i;
    EXPECT_TRUE(h.IsRunning());
    p.tweens.Step(1.0f);
    // Compared exactly: the last step must land on the target itself, without a rounding rest from
    // the interpolation.
    EXPECT_EQ(c.read(p), c.end);
    EXPECT_FALSE(h.IsRunning());
  }
}

TEST(UiTweensTest, KillingAWidgetStopsOnlyItsOwnTweens) {
  Panel p;
  TweenAlpha(p.tweens, *p.group, 0.0f, 1.0f, Ease::Linear);
  TweenAnchoredPosition(p.tweens, *p.rect, {100.0f, 0.0f}, 1.0f, Ease::Linear);
  p.tweens.Step(0.5f);
  // The kill is keyed by component, not by object: group and rect share one object, yet the rect's
  // tween runs on to its end.
  p.tweens.KillAll(*p.group);
  p.tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(p.group->alpha, 0.5f);  // stopped half way, not completed
  EXPECT_EQ(p.rect->anchoredPosition, Vec2(100.0f, 0.0f));
}

TEST(UiTweensTest, ADestroyedWidgetEndsItsTweensSilently) {
  Panel p;
  SceneObject* other = p.world.CreateObject("other");
  CanvasGroup* survivor = other->AddComponent<CanvasGroup>();
  TweenColor(p.tweens, *p.image, Color::Clear(), 1.0f);
  TweenColor(p.tweens, *p.label, Color::Black(), 1.0f);
  TweenAlpha(p.tweens, *p.group, 0.0f, 1.0f);
  TweenAnchoredPosition(p.tweens, *p.rect, {5.0f, 5.0f}, 1.0f);
  TweenAlpha(p.tweens, *survivor, 0.0f, 1.0f, Ease::Linear);
  p.world.Frame(0.25f);
  p.world.Destroy(*p.object);  // at the end of the next frame, after its tween step
  p.world.Frame(0.25f);
  p.world.Frame(0.25f);
  // The four tweens on the panel and its label are gone, and only the survivor's is left. It has
  // had three steps of 0.25, so its alpha stands at 1 - 0.75 = 0.25.
  EXPECT_EQ(p.tweens.RunningCount(), 1u);
  EXPECT_FLOAT_EQ(survivor->alpha, 0.25f);
}

}  // namespace
}  // namespace vx
