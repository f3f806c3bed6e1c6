#include "LineFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Store.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Basic/ProgressRecords.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace VornexTemplate::Basic::test {
namespace {

// A wall across the line's path along +x, `distance` ahead of the start.
vx::SceneObject* AddWall(LineFixture& f, float distance) {
  vx::SceneObject* wall = f.world.CreateObject("Wall");
  wall->SetTag("Wall");
  wall->GetTransform().SetPosition({distance, 1, 0});
  wall->GetTransform().SetLocalScale({1, 3, 5});
  wall->AddComponent<vx::BoxCollider>();
  return wall;
}

void RunInto(LineFixture& f, int frames) {
  f.Frame(2);
  f.Tap();
  f.Frame(frames);
}

float Alpha(const vx::Weak<vx::SceneObject>& screen) { return screen->GetComponent<vx::CanvasGroup>()->alpha; }

TEST(RunEndTest, AWallEndsTheRunFrozenWithTheSongPausedAndOneMorePiece) {
  LineFixture f;
  AddWall(f, 4.0f);
  f.line->mainObjects.DieCubes = f.world.CreateTemplate("Die Cubes");
  vx::ClipSamples thud;
  thud.sampleRate = 1000;
  thud.pcm.assign(1000, 0);  // one second
  vx::AudioClip dieSound("thud", std::move(thud));
  f.line->mainObjects.DieSound_Normal = &dieSound;
  vx::AudioBackend& speaker = f.world.Get<vx::Audio>()->Backend();
  RunInto(f, 20);  // 12 units/s: the wall's face at x = 3.5 is reached well within
  // The die effect where the line hangs, turned as the line is, and the die sound once.
  const vx::SceneObject* cubes = f.world.FindObjectByName("Die Cubes");
  ASSERT_NE(cubes, nullptr);
  ASSERT_FALSE(cubes->IsTemplate());
  EXPECT_EQ(cubes->GetTransform().Position(), f.line->GetTransform().Position());
  EXPECT_LT(glm::distance(cubes->GetTransform().Forward(), f.line->GetTransform().Forward()), 1e-5f);
  EXPECT_NEAR(cubes->GetTransform().Forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(speaker.ActiveOneShots(), 1u);
  EXPECT_TRUE(f.line->Over);
  EXPECT_TRUE(f.line->Is_Stop);
  EXPECT_TRUE(f.line->GetComponent<vx::Rigidbody>()->IsKinematic);
  EXPECT_FALSE(f.line->start_audio->IsPlaying());
  const std::vector<std::string>& fired = f.Fired();
  EXPECT_NE(std::find(fired.begin(), fired.end(), "OnGameOver"), fired.end());
  // The start piece and the one the fatal contact began.
  EXPECT_EQ(f.BodyPieces(), 2u);

  const double songAt = f.line->start_audio->Time();
  const vx::Vec3 where = f.line->GetTransform().Position();
  f.Frame(60);
  EXPECT_DOUBLE_EQ(f.line->start_audio->Time(), songAt);  // paused where it died
  EXPECT_EQ(f.line->GetTransform().Position(), where);    // hangs there

  // No crown: the result screen fades in over 2 s, the prompt stays hidden.
  EXPECT_TRUE(f.line->gUIObjects.GameOverInterface->ActiveSelf());
  EXPECT_FALSE(f.line->gUIObjects.RevivalInterface->ActiveSelf());
  EXPECT_GT(Alpha(f.line->gUIObjects.GameOverInterface), 0.0f);
  EXPECT_LT(Alpha(f.line->gUIObjects.GameOverInterface), 1.0f);
  f.Frame(120);
  EXPECT_FLOAT_EQ(Alpha(f.line->gUIObjects.GameOverInterface), 1.0f);
}

// Every caller freezes the line; a loss asked not to leaves it to the physics
// and lets the run step go on.
TEST(RunEndTest, ALossFreezesTheLineOnlyWhenAskedTo) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop" : "no stop");
    LineFixture f;
    RunInto(f, 5);
    auto* body = f.line->GetComponent<vx::Rigidbody>();
    body->IsKinematic = !stop;
    f.line->GameOver(false, stop);
    EXPECT_TRUE(f.line->Over);
    EXPECT_EQ(f.line->Is_Stop, stop);
    EXPECT_EQ(body->IsKinematic, stop);
  }
}

TEST(RunEndTest, WithACrownCollectedTheRevivalPromptFadesInInstead) {
  LineFixture f;
  AddWall(f, 4.0f);
  f.line->Crown1 = f.world.CreateObject("Crown");
  RunInto(f, 200);
  EXPECT_TRUE(f.line->gUIObjects.RevivalInterface->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(f.line->gUIObjects.RevivalInterface), 1.0f);
  EXPECT_FALSE(f.line->gUIObjects.GameOverInterface->ActiveSelf());
}

TEST(RunEndTest, AnInvincibleLineTreatsWallsAsGround) {
  LineFixture f;
  vx::SceneObject* effect = f.world.CreateTemplate("Land");
  f.line->mainObjects.LandEffect = effect;
  f.line->mainObjects.EnableInvincible = true;
  // A wall as the floor under a falling line.
  f.floor->SetTag("Wall");
  f.line->GetTransform().SetPosition({0, 3, 0});
  f.Tap();  // start in the air: a line starts as falling
  f.Frame(60);
  EXPECT_FALSE(f.line->Over);
  const std::vector<std::string>& fired = f.Fired();
  EXPECT_NE(std::find(fired.begin(), fired.end(), "OnTouchGround"), fired.end());
  EXPECT_EQ(std::find(fired.begin(), fired.end(), "OnGameOver"), fired.end());
}

TEST(RunEndTest, LostRunRaisesBestPercentageAndDiamondsEveryFrameOnly) {
  LineFixture f;
  AddWall(f, 4.0f);
  const std::string percentage = ProgressRecords::Key(0, ProgressRecords::kPercentage);
  const std::string diamonds = ProgressRecords::Key(0, ProgressRecords::kDiamondCount);
  const std::string crowns = ProgressRecords::Key(0, ProgressRecords::kCrownCount);
  f.Store(diamonds, 70);
  f.line->DiamondCount = 4;
  f.line->CrownCount = 2;
  RunInto(f, 30);
  ASSERT_TRUE(f.line->Over && f.line->Is_Stop);
  f.line->mainObjects.Percentage = 40;
  f.Frame();
  EXPECT_EQ(f.Stored(percentage), 40);
  EXPECT_EQ(f.Stored(diamonds), 70);    // a better stored value stays
  f.line->mainObjects.Percentage = 45;  // raised again while frozen
  f.Frame();
  EXPECT_EQ(f.Stored(percentage), 45);
  EXPECT_EQ(f.Stored(crowns), 0);  // a loss never writes the crowns
}

// The song is paused where the line died, not stopped: the position read in
// the frame before the hit is still there long after it.
TEST(RunEndTest, ALossPausesTheSongAtThePositionOfTheHit) {
  LineFixture f;
  AddWall(f, 4.0f);
  f.Frame(2);
  f.Tap();
  double beforeHit = 0.0;
  for (int frame = 0; frame < 60 && !f.line->Over; ++frame) {
    beforeHit = f.line->start_audio->Time();
    f.Frame();
  }
  ASSERT_TRUE(f.line->Over);
  ASSERT_GT(beforeHit, 0.1);
  f.Frame(30);
  EXPECT_FALSE(f.line->start_audio->IsPlaying());
  EXPECT_NEAR(f.line->start_audio->Time(), beforeHit, 1.0 / 60 + 1e-6);
  f.line->start_audio->Play();  // as a revival would: it goes on from there
  EXPECT_NEAR(f.line->start_audio->Time(), beforeHit, 1.0 / 60 + 1e-6);
}

// Every screen fades in from 0 to 1 over 2 s with the library's default ease,
// whichever branch shows it.
TEST(RunEndTest, EachScreenFadesInOverTwoSecondsWithTheDefaultEase) {
  const struct {
    const char* name;
    bool win, crown;
    bool revivalShown;
  } cases[] = {
      {"lost without a crown: the result screen", false, false, false},
      {"lost with a crown: the revival prompt", false, true, true},
      {"won: the result screen", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineFixture f;
    RunInto(f, 5);
    if (c.crown) f.line->Crown1 = f.world.CreateObject("Crown");
    f.line->GameOver(c.win, true);
    const vx::Weak<vx::SceneObject>& shown =
        c.revivalShown ? f.line->gUIObjects.RevivalInterface : f.line->gUIObjects.GameOverInterface;
    const vx::Weak<vx::SceneObject>& hidden =
        c.revivalShown ? f.line->gUIObjects.GameOverInterface : f.line->gUIObjects.RevivalInterface;
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(Alpha(shown), 0.0f);
    for (int frame = 1; frame <= 130; ++frame) {
      f.Frame();
      if (frame % 15 != 0) continue;
      const float expected = vx::ApplyEase(vx::kDefaultEase, std::min(frame / 60.0f / 2.0f, 1.0f));
      EXPECT_NEAR(Alpha(shown), expected, 1e-5f) << "frame " << frame;
    }
    EXPECT_FALSE(hidden->ActiveSelf());
  }
}

// A loss while the previous loss's fade still runs (a quick second loss after
// a revival) fades the screen in again from 0, not from where the old fade was.
TEST(RunEndTest, ASecondLossDuringTheFirstFadeFadesInAgainFromZero) {
  for (const bool crown : {true, false}) {
    SCOPED_TRACE(crown ? "revival prompt" : "result screen");
    LineFixture f;
    RunInto(f, 5);
    if (crown) f.line->Crown1 = f.world.CreateObject("Crown");
    const vx::Weak<vx::SceneObject>& screen =
        crown ? f.line->gUIObjects.RevivalInterface : f.line->gUIObjects.GameOverInterface;
    f.line->GameOver(false, true);
    f.Frame(60);
    ASSERT_GT(Alpha(screen), 0.4f);
    f.line->GameOver(false, true);
    for (int frame = 1; frame <= 60; frame += 59) {
      f.Frame(frame == 1 ? 1 : 59);
      EXPECT_NEAR(Alpha(screen), vx::ApplyEase(vx::kDefaultEase, frame / 60.0f / 2.0f), 1e-5f) << "frame " << frame;
    }
  }
}

// A missing screen shows nothing in its place, and a win without a result
// screen still stores its records and ends the run.
TEST(RunEndTest, AMissingScreenShowsNothingElseAndAWinStillStoresItsRecords) {
  const struct {
    const char* name;
    bool win, crown;
    bool dropRevival, dropResult;
  } cases[] = {
      {"lost with a crown, no revival prompt", false, true, true, false},
      {"lost without a crown, no result screen", false, false, false, true},
      {"won, no result screen", true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineFixture f;
    vx::SceneObject* revival = f.line->gUIObjects.RevivalInterface.Get();
    vx::SceneObject* result = f.line->gUIObjects.GameOverInterface.Get();
    if (c.dropRevival) f.line->gUIObjects.RevivalInterface.Reset();
    if (c.dropResult) f.line->gUIObjects.GameOverInterface.Reset();
    RunInto(f, 5);
    if (c.crown) f.line->Crown1 = f.world.CreateObject("Crown");
    f.line->mainObjects.Percentage = 30;
    f.line->DiamondCount = 2;
    f.line->CrownCount = 1;
    f.line->GameOver(c.win, true);
    f.Frame(10);
    EXPECT_FALSE(revival->ActiveSelf());
    EXPECT_FALSE(result->ActiveSelf());
    EXPECT_TRUE(f.line->Is_Stop);
    EXPECT_EQ(f.line->Win, c.win);
    if (c.win) {
      EXPECT_EQ(f.Stored("0Percentage"), 30);
      EXPECT_EQ(f.Stored("0DiamondCount"), 2);
      EXPECT_EQ(f.Stored("0CrownCount"), 1);
    }
  }
}

// The record step writes only for a lost, frozen line (Over and Is_Stop both),
// and only values that beat the stored ones: an equal value or a 0 adds nothing.
TEST(RunEndTest, RecordsAreRaisedEveryFrameOnlyWhileLostAndFrozen) {
  const struct {
    const char* state;
    bool start, over, stop;
    bool writes;
  } cases[] = {
      {"waiting", false, true, false, false},      {"running", true, false, false, false},
      {"won", true, false, true, false},           {"revived, waiting for a tap", false, false, true, false},
      {"lost and frozen", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    LineFixture f;
    f.line->GetComponent<vx::Rigidbody>()->IsKinematic = true;  // nothing moves it: the flags alone count
    f.line->start = c.start;
    f.line->Over = c.over;
    f.line->Is_Stop = c.stop;
    f.line->mainObjects.Percentage = 40;
    f.line->DiamondCount = 4;
    f.Frame();
    EXPECT_EQ(f.Stored("0Percentage"), c.writes ? 40 : 0);
    EXPECT_EQ(f.Stored("0DiamondCount"), c.writes ? 4 : 0);
  }

  LineFixture f;
  f.line->GetComponent<vx::Rigidbody>()->IsKinematic = true;
  f.line->start = f.line->Over = f.line->Is_Stop = true;
  f.Store("0Percentage", 40);
  f.line->mainObjects.Percentage = 40;
  f.line->DiamondCount = 0;
  f.Frame(3);
  EXPECT_EQ(f.Stored("0Percentage"), 40);
  const auto* store = f.world.Get<vx::Store>();
  EXPECT_FALSE(store->HasKey("0DiamondCount"));  // a 0 creates no key
  EXPECT_EQ(store->All().size(), 1u);
}

TEST(RunEndTest, WonRunStoresBestsAndThePerfectRecordByTheRule) {
  struct Case {
    const char* name;
    bool hasCrown;
    int percentage, diamonds, crowns;
    bool perfect;
  };
  const Case cases[] = {
      {"all of it", true, 100, 10, 3, true},
      {"a crown spent on a revival", true, 100, 10, 2, false},
      {"one diamond missing", true, 100, 9, 3, false},
      {"one percent short", true, 99, 10, 3, false},
      {"a level without crowns", false, 100, 10, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineFixture f;
    f.line->gUIObjects.LevelInformation.LevelRecordId = -2;
    f.line->gUIObjects.LevelInformation.HasCrown = c.hasCrown;
    RunInto(f, 10);
    f.line->mainObjects.Percentage = c.percentage;
    f.line->DiamondCount = c.diamonds;
    f.line->CrownCount = c.crowns;
    f.line->GameOver(true, false);  // stop is ignored when won
    EXPECT_TRUE(f.line->Win);
    EXPECT_TRUE(f.line->Is_Stop);
    EXPECT_FALSE(f.line->Over);
    EXPECT_EQ(f.Stored("-2Percentage"), c.percentage);
    EXPECT_EQ(f.Stored("-2DiamondCount"), c.diamonds);
    EXPECT_EQ(f.Stored("-2CrownCount"), c.crowns);
    EXPECT_EQ(f.Stored("-2_Perfect_HasCrown"), c.perfect ? 1 : 0);
    EXPECT_TRUE(f.line->gUIObjects.GameOverInterface->ActiveSelf());
  }
}

TEST(RunEndTest, WonRunNeverLowersStoredBests) {
  LineFixture f;
  f.Store("0Percentage", 100);
  f.Store("0CrownCount", 3);
  RunInto(f, 10);
  f.line->mainObjects.Percentage = 60;
  f.line->CrownCount = 1;
  f.line->GameOver(true, true);
  EXPECT_EQ(f.Stored("0Percentage"), 100);
  EXPECT_EQ(f.Stored("0CrownCount"), 3);
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
