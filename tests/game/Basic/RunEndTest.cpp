#include "LineFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Basic/ProgressRecords.h"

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
  RunInto(f, 20);  // 12 units/s: the wall's face at x = 3.5 is reached well within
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
  f.line->isFall = true;
  f.Tap();  // start in the air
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
