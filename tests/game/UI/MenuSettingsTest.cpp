#include "MenuFixture.h"

#include "engine/tween/Tweens.h"

#include "support/VecNear.h"

#include <gtest/gtest.h>

namespace VornexTemplate::UI::test {
namespace {

using vx::Color;
using vx::Vec3;
using vx::test::VecNear;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1}, kGrey{150.0f / 255, 150.0f / 255, 150.0f / 255, 1};

TEST(MenuSettingsTest, OpensOnTheSelectedLevelWithItsCarouselPlaceColourAndSong) {
  // The menu reopens on the level last selected; the descriptors work out their
  // positions first although the menu's object comes first in the scene.
  MenuFixture m({{1, 10, kRed}, {2, 10, kGreen}, {3, 10, kBlue}}, 2);
  EXPECT_THAT(m.levels[0]->ModelPosition, VecNear({0, 0, 0}));
  EXPECT_THAT(m.levels[2]->ModelPosition, VecNear({-20, 0, 0}));
  EXPECT_THAT(m.holder->GetTransform().Position(), VecNear({-20, 0, 0}));
  ExpectColor(m.designerCamera->backgroundColor, kBlue);  // the designer-set camera, before it is replaced
  EXPECT_EQ(m.menu->MainCamera.Get(), m.camera);
  EXPECT_EQ(m.menu->PlayButton.Get(), m.play);
  EXPECT_EQ(m.menu->AudioPlayer.Get(), m.player);
  EXPECT_EQ(m.player->Clip.Get(), m.songs[2].get());
  EXPECT_TRUE(m.player->IsPlaying());
  EXPECT_TRUE(m.effect->IsPlaying());

  m.menu->LV3Next = {5, 5, 5};
  m.Frames(1);
  EXPECT_EQ(m.name->text, "Level 2");
  EXPECT_EQ(m.menu->SceneName, "level2");
  EXPECT_EQ(m.menu->NowRecordId, 3);
  EXPECT_THAT(m.menu->LV3Last, VecNear({-10, 0, 0}));
  EXPECT_THAT(m.menu->LV3Next, VecNear({5, 5, 5}));  // no next level: keeps its last value

  // Kept across loads from its start on; the rest of the menu goes.
  m.world.DestroyLoadedScene();
  ASSERT_EQ(m.world.FirstWithTag("DontDestroyOnLoad"), &m.player->Object());
  EXPECT_TRUE(m.player->IsPlaying());
}

TEST(MenuSettingsTest, CarouselPlacesComeFromTheDescriptorsWorldX) {
  // The holder should stand at the origin while the descriptors are created;
  // off it, each place is still the negated world x, on the carousel's axis.
  MenuFixture m({{1, 10}, {2, 10}}, 0, {3.0f, 4.0f, 5.0f});
  EXPECT_THAT(m.levels[0]->ModelPosition, VecNear({-3, 0, 0}));
  EXPECT_THAT(m.levels[1]->ModelPosition, VecNear({-13, 0, 0}));
  EXPECT_THAT(m.holder->GetTransform().Position(), VecNear({-3, 0, 0}));
}

TEST(MenuSettingsTest, ALevelLeftAtItsDefaultsShowsTheDefaultTitleTotalAndWhite) {
  MenuFixture m({{.recordId = 1, .defaults = true}});
  ExpectColor(m.designerCamera->backgroundColor, kWhite);
  m.Frames(1);
  EXPECT_EQ(m.name->text, "标题");
  EXPECT_EQ(m.diamonds->text, "0/10");
  EXPECT_TRUE(m.levels[0]->ThisLevelCrownHolder.Get()->ActiveSelf());
}

TEST(MenuSettingsTest, ASelectionPastTheLastLevelShowsNoLevelUntilAnArrowBringsItBack) {
  // Left by an earlier menu with more levels.
  MenuFixture m({{1, 10}, {2, 10}}, 2);
  m.Frames(2);
  EXPECT_EQ(m.name->text, "");
  EXPECT_EQ(m.menu->SceneName, "");
  EXPECT_TRUE(MenuFixture::Clickable(m.left));
  EXPECT_FALSE(MenuFixture::Clickable(m.right));
  m.left->click();
  m.Seconds(0.6);
  EXPECT_EQ(MenuSettings::NowLevelId, 1);
  EXPECT_EQ(m.name->text, "Level 1");
  EXPECT_THAT(m.holder->GetTransform().Position(), VecNear({-10, 0, 0}));
}

TEST(MenuSettingsTest, MassageSeterRaisesEachValueOnlyToARecordNotBelowIt) {
  MenuFixture m({{4, 10}});
  m.Frames(1);
  m.Records(4, 40, 3, 1);
  m.menu->NowPer = 50;  // above its record: kept
  m.menu->NowDia = 2;   // below: raised
  m.menu->NowCro = 1;   // equal: stays
  m.menu->MassageSeter();
  EXPECT_EQ(m.menu->NowPer, 50);
  EXPECT_EQ(m.menu->NowDia, 3);
  EXPECT_EQ(m.menu->NowCro, 1);
}

TEST(MenuSettingsTest, ArrowsAreWhiteAndUsableOnlyWhereThereIsALevelThatWay) {
  const struct {
    int count, selected;
    bool left, right;
  } cases[] = {{1, 0, false, false}, {3, 0, false, true}, {3, 1, true, true}, {3, 2, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " levels, selected " << c.selected);
    MenuFixture m(std::vector<MenuFixture::Level>(static_cast<size_t>(c.count)), c.selected);
    m.Frames(1);
    EXPECT_EQ(MenuFixture::Clickable(m.left), c.left);
    EXPECT_EQ(MenuFixture::Clickable(m.right), c.right);
    ExpectColor(MenuFixture::Tint(m.left), c.left ? kWhite : kGrey);
    ExpectColor(MenuFixture::Tint(m.right), c.right ? kWhite : kGrey);
  }
}

TEST(MenuSettingsTest, ShowsTheStoredBestsOfTheSelectedLevelEveryFrame) {
  MenuFixture m({{7, 10}, {-2, 12}});
  m.Frames(1);
  EXPECT_EQ(m.diamonds->text, "0/10");  // nothing stored yet
  EXPECT_EQ(m.percentage->text, "0%");
  EXPECT_EQ(m.CrownsShown(0), "0000");

  m.Records(7, 40, 3, 1);
  m.Records(-2, 90, 11, 2);
  m.Frames(1);
  EXPECT_EQ(m.diamonds->text, "3/10");
  EXPECT_EQ(m.percentage->text, "40%");
  EXPECT_EQ(m.CrownsShown(0), "1000");

  m.right->click();
  m.Frames(1);
  EXPECT_EQ(m.diamonds->text, "11/12");  // keys of a negative record id start with the minus sign
  EXPECT_EQ(m.percentage->text, "90%");
  EXPECT_EQ(m.CrownsShown(1), "1100");
  EXPECT_EQ(m.CrownsShown(0), "1000");  // the level left behind keeps what it was last given
}

TEST(MenuSettingsTest, ThePerfectCrownNeedsAllTheLevelsOwnDiamonds) {
  // Against the level's total: a fixed 10 would crown a 12-diamond level at 10
  // and never a 5-diamond one. Bests may come from different runs.
  const struct {
    int total, percentage, diamonds, crowns;
    const char* shown;  // models 1..3, perfect crown
  } cases[] = {
      {10, 100, 10, 3, "0001"}, {12, 100, 10, 3, "1110"}, {12, 100, 12, 3, "0001"},
      {5, 100, 5, 3, "0001"},   {10, 99, 10, 3, "1110"},  {10, 100, 10, 2, "1100"},
      {10, 100, 9, 3, "1110"},  {10, 0, 0, 0, "0000"},    {10, 100, 10, 5, "0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " diamonds in all; records " << c.percentage << "% " << c.diamonds
                                    << " " << c.crowns);
    MenuFixture m({{1, c.total}});
    m.Records(1, c.percentage, c.diamonds, c.crowns);
    m.Frames(1);
    EXPECT_EQ(m.CrownsShown(0), c.shown);
  }
}

TEST(MenuSettingsTest, TheCrownHolderShowsOnlyForLevelsWithCrowns) {
  MenuFixture m({{1, 10}, {2, 10}});
  m.levels[1]->HasCrown = false;
  m.Frames(1);
  EXPECT_TRUE(m.levels[0]->ThisLevelCrownHolder.Get()->ActiveSelf());
  EXPECT_FALSE(m.levels[1]->ThisLevelCrownHolder.Get()->ActiveSelf());
}

TEST(MenuSettingsTest, AClickMovesOneStepAndBlocksPlayTabsAndSongForHalfASecond) {
  MenuFixture m({{1, 10, kRed}, {2, 10, kGreen}, {3, 10, kBlue}});
  m.menu->LV3Last = {5, 5, 5};
  m.Frames(1);
  EXPECT_THAT(m.menu->LV3Last, VecNear({5, 5, 5}));  // no level before the first: kept
  ASSERT_TRUE(m.player->IsPlaying());
  m.right->click();
  EXPECT_EQ(MenuSettings::NowLevelId, 1);
  EXPECT_FALSE(MenuFixture::Clickable(m.play));
  EXPECT_FALSE(MenuFixture::Clickable(m.trip));
  EXPECT_FALSE(MenuFixture::Clickable(m.setting));
  EXPECT_FALSE(m.player->IsPlaying());
  EXPECT_TRUE(MenuFixture::Clickable(m.right));  // the arrows stay usable

  m.Frames(1);
  EXPECT_EQ(m.player->Clip.Get(), m.songs[1].get());
  EXPECT_EQ(m.name->text, "Level 1");
  m.Seconds(0.4);
  EXPECT_FALSE(MenuFixture::Clickable(m.play));
  EXPECT_FALSE(m.player->IsPlaying());
  m.Seconds(0.1);
  EXPECT_TRUE(MenuFixture::Clickable(m.play));
  EXPECT_TRUE(MenuFixture::Clickable(m.trip));
  EXPECT_TRUE(MenuFixture::Clickable(m.setting));
  EXPECT_TRUE(m.player->IsPlaying());  // now the new level's song
  EXPECT_THAT(m.holder->GetTransform().Position(), VecNear({-10, 0, 0}));
  ExpectColor(m.camera->backgroundColor, kGreen);

  m.left->click();
  m.Seconds(0.6);
  EXPECT_EQ(MenuSettings::NowLevelId, 0);
  EXPECT_THAT(m.holder->GetTransform().Position(), VecNear({0, 0, 0}));
  ExpectColor(m.camera->backgroundColor, kRed);
}

TEST(MenuSettingsTest, ABlockedClickStillPausesTheMenuRetintsAndRestartsTheSong) {
  // Already at the end its arrow points to: called without the widget.
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "right at the last level" : "left at the first level");
    const int end = right ? 1 : 0;
    MenuFixture m({{1, 10, kRed}, {2, 10, kGreen}}, end);
    m.Seconds(0.5);
    ASSERT_GT(m.player->Time(), 0.4);  // the preview well under way
    m.camera->backgroundColor = kBlue;
    (right ? m.right : m.left)->click();
    EXPECT_EQ(MenuSettings::NowLevelId, end);
    EXPECT_FALSE(MenuFixture::Clickable(m.play));
    EXPECT_FALSE(m.player->IsPlaying());
    m.Seconds(0.5);
    EXPECT_TRUE(MenuFixture::Clickable(m.play));
    EXPECT_TRUE(m.player->IsPlaying());
    EXPECT_LT(m.player->Time(), 0.1);  // from the start again
    ExpectColor(m.camera->backgroundColor, right ? kGreen : kRed);
    EXPECT_THAT(m.holder->GetTransform().Position(), VecNear({right ? -10.0f : 0.0f, 0, 0}));
  }
}

TEST(MenuSettingsTest, TwoQuickClicksGoOnFromMidWayAndTheFirstRoutineReenablesEarly) {
  MenuFixture m({{1, 10, kRed}, {2, 10, kGreen}, {3, 10, kBlue}});
  m.Frames(1);
  m.camera->backgroundColor = kRed;
  m.right->click();
  m.Seconds(0.25);
  // Half the time: OutQuad, the default ease, is three quarters of the way.
  const float midWay = m.holder->GetTransform().Position().x;
  EXPECT_NEAR(midWay, -7.5f, 1e-3f);
  const Color tint = m.camera->backgroundColor;
  EXPECT_NEAR(tint.r, 0.25f, 1e-3f);
  EXPECT_NEAR(tint.g, 0.75f, 1e-3f);
  m.right->click();  // kills the first move where it is
  EXPECT_EQ(MenuSettings::NowLevelId, 2);
  EXPECT_EQ(vx::Tweens::Of(m.world).RunningCount(), 2u);  // the second move and its camera tint
  m.Frames(1);
  EXPECT_LT(m.holder->GetTransform().Position().x, midWay);  // on from there, towards -20
  m.Seconds(0.25);
  // The first click's half second is over: its routine opens the menu again,
  // although the second click's is not.
  EXPECT_TRUE(MenuFixture::Clickable(m.play));
  EXPECT_TRUE(m.player->IsPlaying());
  m.Seconds(0.25);
  EXPECT_THAT(m.holder->GetTransform().Position(), VecNear({-20, 0, 0}));
}

}  // namespace
}  // namespace VornexTemplate::UI::test
