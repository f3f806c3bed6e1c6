// The menu's two tabs with their coordinator, and the cross-fade of the two screens.
#include "UiTesting.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/UI/CanvasAlpha.h"
#include "game/UI/LowerSetting.h"
#include "game/UI/Setting.h"
#include "game/UI/Trip.h"

#include <gtest/gtest.h>

#include <memory>

namespace VornexTemplate::UI::test {
namespace {

using vx::Vec2;
using vx::Vec3;

// Authored positions and scales differ from both looks, so a tween shows.
struct Tabs {
  Tabs() {
    world.AddSubsystem<vx::Tweens>();
    texture = std::make_unique<vx::Texture>("white", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    for (const char* n : {"trip on", "trip off", "setting on", "setting off"})
      sprites.push_back(std::make_unique<vx::Sprite>(n, *texture));
    vx::World::BuildScope build(world);
    vx::SceneObject* coreObject = world.CreateObject("Lower");
    coreRect = coreObject->AddComponent<vx::UiRect>();
    coreRect->anchoredPosition = {0, 0};
    core = coreObject->AddComponent<LowerSetting>();
    core->To_Trip_Rect = {-100, 0};
    core->To_Setting_Rect = {100, 0};
    trip = Tab<Trip>("Trip", {-100, 10}, {-120, 0}, 0);
    setting = Tab<Setting>("Setting", {100, 10}, {120, 0}, 2);
    core->Trip = trip;
    core->Setting = setting;
  }
  template <class T>
  T* Tab(const char* name, Vec2 on, Vec2 off, size_t sprite) {
    vx::SceneObject* o = world.CreateObject(name);
    o->AddComponent<vx::UiRect>()->anchoredPosition = {0, -50};
    o->AddComponent<vx::Image>();
    o->AddComponent<vx::Button>();
    T* tab = o->AddComponent<T>();
    tab->LowerCore = core;
    tab->OnRect = on;
    tab->OffRect = off;
    tab->OnScale = {1.2f, 1.2f, 1};
    tab->OffScale = {0.8f, 0.8f, 1};
    tab->OnSprite = sprites[sprite].get();
    tab->OffSprite = sprites[sprite + 1].get();
    return tab;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  static Vec2 Position(const vx::Component* c) { return c->GetComponent<vx::UiRect>()->anchoredPosition; }
  static Vec3 Scale(const vx::Component* c) { return c->Object().GetTransform().LocalScale(); }
  static const vx::Sprite* Sprite(const vx::Component* c) { return c->GetComponent<vx::Image>()->sprite.Get(); }
  static bool Clickable(const vx::Component* c) { return c->GetComponent<vx::Button>()->Enabled(); }

  vx::World world;
  std::unique_ptr<vx::Texture> texture;
  std::vector<std::unique_ptr<vx::Sprite>> sprites;  // trip on, off; setting on, off
  vx::UiRect* coreRect = nullptr;
  LowerSetting* core = nullptr;
  Trip* trip = nullptr;
  Setting* setting = nullptr;
};

void ExpectNear(Vec2 a, Vec2 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(SettingsPanelTest, StartsWithTheTripTabOnInLookOnlyAndOnlyTheSettingsTabClickable) {
  // As a new coordinator has its flags, and as a scene saved with the settings tab on has them.
  for (const bool savedWithSettingsOn : {false, true}) {
    SCOPED_TRACE(savedWithSettingsOn ? "saved with the settings tab on" : "new");
    Tabs t;
    EXPECT_TRUE(t.core->NowIsTrip);
    EXPECT_FALSE(t.core->NowIsSetting);
    if (savedWithSettingsOn) {
      t.core->NowIsTrip = false;
      t.core->NowIsSetting = true;
    }
    t.Frames(1);
    EXPECT_EQ(Tabs::Sprite(t.trip), t.sprites[0].get());
    EXPECT_EQ(Tabs::Sprite(t.setting), t.sprites[3].get());
    EXPECT_FALSE(Tabs::Clickable(t.trip));
    EXPECT_TRUE(Tabs::Clickable(t.setting));
    ExpectNear(Tabs::Position(t.trip), {0, -50});  // as authored until the first click
    EXPECT_EQ(Tabs::Scale(t.setting), Vec3(1, 1, 1));
    EXPECT_TRUE(t.core->NowIsTrip);
    EXPECT_FALSE(t.core->NowIsSetting);
  }
}

TEST(SettingsPanelTest, EachTabClickAnimatesBothTabsAndTheCoordinatorAndSwapsWhichIsClickable) {
  Tabs t;
  t.Frames(1);
  t.setting->click();
  EXPECT_TRUE(t.core->NowIsSetting);
  EXPECT_FALSE(t.core->NowIsTrip);
  EXPECT_FALSE(Tabs::Clickable(t.setting));
  EXPECT_TRUE(Tabs::Clickable(t.trip));
  EXPECT_EQ(Tabs::Sprite(t.setting), t.sprites[2].get());
  EXPECT_EQ(Tabs::Sprite(t.trip), t.sprites[1].get());
  // A tenth of a second, from the authored values: OutQuad, the default ease,
  // is 0.64 of the way at 0.4 of the time.
  t.Frames(6);
  const Vec2 part = Tabs::Position(t.setting);
  ExpectNear(part, {64, -50 + 0.64f * 60}, 0.05f);
  ExpectNear(t.coreRect->anchoredPosition, {64, 0}, 0.05f);
  ExpectNear(Tabs::Position(t.trip), {0.64f * -120, -50 + 0.64f * 50}, 0.05f);
  EXPECT_NEAR(Tabs::Scale(t.setting).x, 1 + 0.64f * 0.2f, 1e-3f);
  EXPECT_NEAR(Tabs::Scale(t.trip).x, 1 - 0.64f * 0.2f, 1e-3f);

  // Back to trip during the tweens: they go on from where they are.
  t.trip->click();
  EXPECT_TRUE(t.core->NowIsTrip);
  EXPECT_FALSE(t.core->NowIsSetting);
  EXPECT_FALSE(Tabs::Clickable(t.trip));
  EXPECT_TRUE(Tabs::Clickable(t.setting));
  t.Frames(1);
  EXPECT_GT(Tabs::Position(t.setting).x, part.x);  // still moving, now towards its off place
  t.Frames(14);                                    // 0.25 s after the second click
  ExpectNear(Tabs::Position(t.trip), {-100, 10});
  ExpectNear(Tabs::Position(t.setting), {120, 0});
  ExpectNear(t.coreRect->anchoredPosition, {-100, 0});
  EXPECT_NEAR(Tabs::Scale(t.trip).x, 1.2f, 1e-4f);
  EXPECT_NEAR(Tabs::Scale(t.setting).x, 0.8f, 1e-4f);
  EXPECT_EQ(Tabs::Sprite(t.trip), t.sprites[0].get());
  EXPECT_EQ(Tabs::Sprite(t.setting), t.sprites[3].get());

  // Clicking the tab that is already on (its widget re-enabled by the menu)
  // repeats its tweens and switches its own widget off again.
  t.trip->GetComponent<vx::Button>()->SetEnabled(true);
  t.trip->click();
  EXPECT_FALSE(Tabs::Clickable(t.trip));
  EXPECT_EQ(vx::Tweens::Of(t.world).RunningCount(), 5u);  // trip: rect, scale; coordinator; settings: rect, scale
}

TEST(SettingsPanelTest, TheCoordinatorKeepsTheSpritesMatchingTheTabThatIsOn) {
  Tabs t;
  t.Frames(1);
  t.core->NowIsTrip = false;
  t.core->NowIsSetting = true;
  t.Frames(1);
  EXPECT_EQ(Tabs::Sprite(t.trip), t.sprites[1].get());
  EXPECT_EQ(Tabs::Sprite(t.setting), t.sprites[2].get());
  t.core->NowIsSetting = false;  // neither: the sprites and the flags stay as they are
  t.Frames(1);
  EXPECT_EQ(Tabs::Sprite(t.setting), t.sprites[2].get());
  EXPECT_FALSE(t.core->NowIsTrip);
  EXPECT_FALSE(t.core->NowIsSetting);
}

struct Screens {
  Screens() {
    world.AddSubsystem<vx::Tweens>();
    settings = world.CreateObject("Settings Screen")->AddComponent<vx::CanvasGroup>();
    settings->alpha = 0;
    settings->Object().SetActive(false);
    other = world.CreateObject("Menu Screen")->AddComponent<vx::CanvasGroup>();
    fade = world.CreateObject("Fade")->AddComponent<CanvasAlpha>();
    fade->setting_canvas = settings;
    fade->ms_canvas = other;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  vx::World world;
  vx::CanvasGroup* settings = nullptr;
  vx::CanvasGroup* other = nullptr;
  CanvasAlpha* fade = nullptr;
};

TEST(SettingsPanelTest, TheScreensCrossFadeAndTheFadedOneIsSwitchedOff) {
  Screens s;
  s.fade->to_setting();
  EXPECT_TRUE(s.settings->Object().ActiveSelf());
  s.Frames(9);  // half of 0.3 s: OutQuad, the default ease, is three quarters of the way
  EXPECT_NEAR(s.settings->alpha, 0.75f, 1e-3f);
  EXPECT_NEAR(s.other->alpha, 0.25f, 1e-3f);
  s.Frames(8);
  EXPECT_TRUE(s.other->Object().ActiveSelf());
  s.Frames(1);  // 0.3 s
  EXPECT_FLOAT_EQ(s.settings->alpha, 1.0f);
  EXPECT_FLOAT_EQ(s.other->alpha, 0.0f);
  EXPECT_FALSE(s.other->Object().ActiveSelf());

  s.fade->to_ms();
  EXPECT_TRUE(s.other->Object().ActiveSelf());
  s.Frames(9);
  EXPECT_NEAR(s.other->alpha, 0.75f, 1e-3f);
  EXPECT_NEAR(s.settings->alpha, 0.25f, 1e-3f);
  s.Frames(8);
  EXPECT_TRUE(s.settings->Object().ActiveSelf());
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.other->alpha, 1.0f);
  EXPECT_FLOAT_EQ(s.settings->alpha, 0.0f);
  EXPECT_FALSE(s.settings->Object().ActiveSelf());
}

// Back within the fade, either way round: the first click's switch-off of the
// screen now shown is cancelled; the second click's own switch-off comes.
TEST(SettingsPanelTest, AClickWithinTheFadeCancelsTheSwitchOffOfTheScreenItShows) {
  for (const bool settingsFirst : {true, false}) {
    SCOPED_TRACE(settingsFirst);
    Screens s;
    vx::CanvasGroup* first = settingsFirst ? s.settings : s.other;
    vx::CanvasGroup* back = settingsFirst ? s.other : s.settings;
    auto go = [&](bool toSettings) { toSettings ? s.fade->to_setting() : s.fade->to_ms(); };
    go(settingsFirst);
    s.Frames(6);
    go(!settingsFirst);  // within the first fade
    s.Frames(12);        // 0.3 s after the first click
    EXPECT_TRUE(back->Object().ActiveSelf());
    EXPECT_TRUE(first->Object().ActiveSelf());
    s.Frames(6);  // 0.3 s after the second
    EXPECT_FALSE(first->Object().ActiveSelf());
    EXPECT_TRUE(back->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(back->alpha, 1.0f);
    s.Frames(30);
    EXPECT_TRUE(back->Object().ActiveSelf());
  }
}

}  // namespace
}  // namespace VornexTemplate::UI::test
