#include "LineFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace VornexTemplate::Basic::test {
namespace {

using vx::Vec3;

// Starts the run with a tap and lets the line settle on the floor.
void StartRunning(LineFixture& f) {
  f.Frame(2);  // resting on the floor
  f.Tap();
  f.Frame();
}

TEST(MainLineTest, WaitsThenStartsOnATapWithoutMovingThatFrame) {
  LineFixture f;
  f.Frame(30);
  EXPECT_FALSE(f.line->start);
  EXPECT_TRUE(f.line->Over);
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 90, 0));
  const Vec3 before = f.line->GetTransform().Position();

  f.PressPointer();
  f.Frame();
  EXPECT_TRUE(f.line->start);
  EXPECT_FALSE(f.line->Over);
  EXPECT_TRUE(f.line->keydown);
  EXPECT_EQ(f.BodyPieces(), 1u);
  EXPECT_EQ(f.Fired(), (std::vector<std::string>{"OnGameStart"}));
  EXPECT_NEAR(f.line->GetTransform().Position().x, before.x, 1e-5f);  // moves from the next frame
  EXPECT_TRUE(f.line->start_audio->IsPlaying());

  f.Frame();
  EXPECT_NEAR(f.line->GetTransform().Position().x - before.x, 2.4f * 5 / 60, 1e-4f);
}

TEST(MainLineTest, TurnLatchTurnsOncePerPressAndSpacePerKeyPress) {
  LineFixture f;
  f.Frame(2);
  // The start tap sets the latch: holding it on does not turn.
  f.PressPointer();
  f.Frame(20);
  EXPECT_TRUE(f.line->start);
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 90, 0));
  f.ReleasePointer();
  f.Frame();

  // Holding for seconds turns exactly once.
  f.PressPointer();
  f.Frame(120);
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 0, 0));
  EXPECT_NEAR(f.line->GetTransform().Euler().y, 0.0f, 1e-3f);
  f.ReleasePointer();
  f.Frame();
  f.Tap();
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 90, 0));  // and back
  f.Frame();                                               // the release clears the latch

  // Space turns on each press (a frame apart clears the latch in between).
  for (int i = 0; i < 3; ++i) {
    f.PressSpace();
    f.Frame(2);
  }
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 0, 0));
  int turns = 0;
  for (const auto& e : f.Fired()) turns += e == "OnChangeDirection";
  EXPECT_EQ(turns, 5);
}

TEST(MainLineTest, ReplacedHeadingsTurnToTheNewFirstOne) {
  LineFixture f;
  StartRunning(f);
  f.line->mainObjects.TurnForward1 = {0, 45, 0};
  f.line->mainObjects.TurnForward2 = {0, 135, 0};
  f.line->ChangeDirection();
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 45, 0));
  f.line->ChangeDirection();
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 135, 0));
}

TEST(MainLineTest, InTheAirTapsDoNothingAndTheBodyStopsGrowing) {
  LineFixture f;
  StartRunning(f);
  EXPECT_TRUE(f.line->LineBody);
  // Lift the line high above the floor: it falls for a while.
  f.line->GetTransform().TranslateWorld({0, 20, 0});
  f.Frame();
  EXPECT_FALSE(f.line->LineBody);
  const size_t pieces = f.BodyPieces();
  f.Tap();
  f.Frame(5);
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 90, 0));
  EXPECT_EQ(f.BodyPieces(), pieces);
}

TEST(MainLineTest, BodyPieceGrowsByTheHeadsTravelWithItsRearFixed) {
  LineFixture f;
  StartRunning(f);
  vx::SceneObject* piece = f.line->LineBody.Get();
  ASSERT_NE(piece, nullptr);
  const float rear = piece->GetTransform().Position().x - piece->GetTransform().LocalScale().z / 2;
  f.Frame(30);
  const float head = f.line->GetTransform().Position().x;
  const vx::Transform& t = piece->GetTransform();
  EXPECT_NEAR(t.Position().x - t.LocalScale().z / 2, rear, 1e-3f);
  EXPECT_NEAR(t.Position().x + t.LocalScale().z / 2, head, 1e-3f);
}

TEST(MainLineTest, ClampsCountersEveryFrame) {
  struct Case {
    int percentage, diamonds, crowns;
    int wantPercentage, wantDiamonds, wantCrowns;
  };
  const Case cases[] = {
      {150, 20, 4, 100, 10, 3}, {100, 10, 3, 100, 10, 3}, {-5, -1, -2, -5, -1, -2}, {99, 9, 2, 99, 9, 2}};
  for (const Case& c : cases) {
    LineFixture f;
    f.line->mainObjects.Percentage = c.percentage;
    f.line->DiamondCount = c.diamonds;
    f.line->CrownCount = c.crowns;
    f.Frame();
    EXPECT_EQ(f.line->mainObjects.Percentage, c.wantPercentage);
    EXPECT_EQ(f.line->DiamondCount, c.wantDiamonds);
    EXPECT_EQ(f.line->CrownCount, c.wantCrowns);
  }
}

TEST(MainLineTest, PercentageTicksWithTheSongAndShowsOneTickLate) {
  LineFixture f;  // 120 s song: a tick every 1.2 s from the start hook
  EXPECT_EQ(f.line->IsInvoking("SetPercentage"), false);
  f.Frame();
  EXPECT_TRUE(f.line->IsInvoking("SetPercentage"));
  StartRunning(f);
  f.Frame(72 * 5 - 4);  // five more ticks
  EXPECT_EQ(f.line->mainObjects.Percentage, 5);
  auto* text = f.line->gUIObjects.PercentageText.Get();
  EXPECT_EQ(text->text, "4%");

  f.line->mainObjects.Percentage = 99;
  f.line->SetPercentage();
  EXPECT_EQ(text->text, "99%");
  EXPECT_EQ(f.line->mainObjects.Percentage, 100);
  f.line->SetPercentage();
  EXPECT_EQ(text->text, "100%");
  EXPECT_EQ(f.line->mainObjects.Percentage, 100);
}

TEST(MainLineTest, ASongOfLengthZeroStartsNoTimer) {
  LineFixture::Options options;
  options.songSeconds = 0.0;
  LineFixture f(options);
  f.Frame(10);
  EXPECT_FALSE(f.line->IsInvoking("SetPercentage"));
  EXPECT_EQ(f.world.Calls().Count(), 0u);
}

TEST(MainLineTest, EndTurnTrimsTheTwoNewestPiecesOnly) {
  for (const int pieces : {1, 2, 3}) {
    SCOPED_TRACE(pieces);
    LineFixture f;
    StartRunning(f);  // one piece
    for (int i = 1; i < pieces; ++i) f.line->CreateLineBody();
    f.Frame();  // the running frame collects them
    auto all = f.world.ObjectsWithTag("LineTail").ToVector();
    std::vector<float> before;
    for (auto* p : all) before.push_back(p->GetTransform().LocalScale().z);
    f.line->EndTurn();
    for (size_t i = 0; i < all.size(); ++i) {
      const bool trimmed = pieces >= 2 && i + 2 >= all.size();
      EXPECT_NEAR(all[i]->GetTransform().LocalScale().z, before[i] - (trimmed ? 0.585f : 0.0f), 1e-6f);
    }
  }
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
