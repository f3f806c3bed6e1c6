// The finish gate on the test line: doors that slide open, a win zone that
// stops turning and the camera and shows 100 % at once, the win after the
// gate's wait, and the celebration copied for the crowns collected.
#include "LineFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/Basic/Ending.h"
#include "game/Basic/EndingInvokeTrigger.h"
#include "game/Basic/EndingOpenTrigger.h"
#include "game/Basic/ProgressRecords.h"
#include "game/Camera/CameraFollower.h"

#include <gtest/gtest.h>

namespace VornexTemplate::Basic::test {
namespace {

using vx::Vec3;

// Lays the course out along world +x: doors at x 20, open zone at 14, win zone at 24, so a started
// line meets the opening before the win. With no follower requested, the follower pointer stays
// null and must not be read.
struct FinishCourse : LineFixture {
  explicit FinishCourse(bool withFollower = true) {
    vx::World::BuildScope build(world);
    vx::SceneObject* rig = world.CreateObject("Camera Rig");
    if (withFollower) follower = rig->AddComponent<Camera::CameraFollower>();
    // The follower sits on the camera's parent and not on the camera object, so the gate has to
    // reach it from MainCamera through the rig.
    line->mainObjects.MainCamera = world.CreateObject("Main Camera", rig)->AddComponent<vx::Camera>();

    vx::SceneObject* gateObject = world.CreateObject("Gate");
    gateObject->GetTransform().SetPosition({20, 1, 0});
    // Yaw 90 turns local +z onto world +x, the line's heading; the doors' offsets below are local
    // to this turned gate.
    gateObject->GetTransform().SetEuler({0, 90, 0});
    left = world.CreateObject("Ending_Left", gateObject);
    left->GetTransform().SetLocalPosition({0.3f, 0.5f, -0.02f});
    right = world.CreateObject("Ending_Right", gateObject);
    right->GetTransform().SetLocalPosition({-0.3f, 0.5f, 0.02f});
    gate = gateObject->AddComponent<Ending>();

    vx::SceneObject* openObject = world.CreateObject("Open Zone");
    openObject->GetTransform().SetPosition({14, 1, 0});
    openObject->AddComponent<vx::BoxCollider>()->IsTrigger = true;
    open = openObject->AddComponent<EndingOpenTrigger>();
    open->ending = gate;

    // Under a moved parent: the celebration goes to the zone's world pose.
    vx::SceneObject* finishArea = world.CreateObject("Finish Area");
    // Keeps local and world poses apart: the zone's world position (24, 1, 0) is (20, 3, 0) inside
    // this parent, so a celebration placed by local values would fail the pose check.
    finishArea->GetTransform().SetPosition({4, -2, 0});
    vx::SceneObject* zoneObject = world.CreateObject("Win Zone", finishArea);
    zoneObject->GetTransform().SetPosition({24, 1, 0});
    zoneObject->GetTransform().SetEuler({0, 90, 0});
    zoneObject->AddComponent<vx::BoxCollider>()->IsTrigger = true;
    zone = zoneObject->AddComponent<EndingInvokeTrigger>();
    zone->Ending = gate;
    for (int i = 1; i <= 3; ++i) {
      vx::SceneObject* t = world.CreateTemplate("Crowns " + std::to_string(i));
      (i == 1 ? zone->crowns1 : i == 2 ? zone->crowns2 : zone->crowns3) = t;
    }
  }
  void Run() {
    Frame(2);
    Tap();
  }
  vx::Collider& LineCollider() const { return *line->GetComponent<vx::Collider>(); }
  // Templates do not show up among the roots, so this lists only the copies, one entry for each; a
  // copy already marked for destruction is left out.
  std::vector<std::string> Celebrations() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < world.RootCount(); ++i)
      if (world.Root(i).Name().starts_with("Crowns ") && !world.Root(i).IsDestroying())
        out.push_back(world.Root(i).Name());
    return out;
  }
  int Fires(const std::string& label) const {
    return static_cast<int>(std::count(Fired().begin(), Fired().end(), label));
  }

  Camera::CameraFollower* follower = nullptr;
  vx::SceneObject* left = nullptr;
  vx::SceneObject* right = nullptr;
  Ending* gate = nullptr;
  EndingOpenTrigger* open = nullptr;
  EndingInvokeTrigger* zone = nullptr;
};

// The fixture assigns none of the five references checked here; the components have filled them in
// by the end of the first frame, which is why the other tests run a frame before calling handlers
// by hand.
TEST(FinishTest, DefaultsAndWhatTheGateFindsAtStart) {
  const Ending e;
  EXPECT_EQ(e.Rate, 1.0f);
  EXPECT_EQ(e.OpenNeedTime, 1.0f);
  EXPECT_EQ(e.WinWaitTime, 1.0f);
  FinishCourse c;
  c.Frame();
  EXPECT_EQ(c.gate->Ending_Left.Get(), c.left);
  EXPECT_EQ(c.gate->Ending_Right.Get(), c.right);
  EXPECT_EQ(c.gate->EndTrigger.Get(), c.zone);
  EXPECT_EQ(c.gate->MainLine.Get(), c.line);
  EXPECT_EQ(c.zone->Line.Get(), c.line);
}

TEST(FinishTest, DoorsSlideTheirLocalZApartOverTheOpeningTimeAndAgainOnReentry) {
  FinishCourse c;
  c.gate->Rate = 3;
  c.gate->OpenNeedTime = 0.5f;
  c.Run();
  // Until the line meets the open zone: the doors' first step is in that frame.
  while (c.left->GetTransform().LocalPosition().z == -0.02f && c.world.Time().frameCount < 200) c.Frame();
  c.Frame(14);  // 15 of the 30 frames: OutQuad (the default ease) is three quarters of the way
  // Halfway in time the ease gives 1 - 0.5 * 0.5 = 0.75, so the left door stands at -0.02 - 0.21 =
  // -0.23 and the right one at 0.23.
  EXPECT_NEAR(c.left->GetTransform().LocalPosition().z, -0.02f + 0.75f * (-0.3f + 0.02f), 1e-3f);
  EXPECT_NEAR(c.right->GetTransform().LocalPosition().z, 0.02f + 0.75f * (0.3f - 0.02f), 1e-3f);
  // This makes 31 steps for a 30-frame slide, so the tween has ended and the targets can be
  // compared exactly.
  c.Frame(16);
  EXPECT_EQ(c.left->GetTransform().LocalPosition(), Vec3(0.3f, 0.5f, -0.3f));
  EXPECT_EQ(c.right->GetTransform().LocalPosition(), Vec3(-0.3f, 0.5f, 0.3f));
  // Not latched: another entry runs the doors to the same targets again.
  c.left->GetTransform().SetLocalPosition({0.3f, 0.5f, 0});
  // The handler is called directly, with no need to drive the line back into the zone it has
  // already crossed.
  c.open->OnTriggerEnter(c.LineCollider());
  c.Frame(31);
  EXPECT_EQ(c.left->GetTransform().LocalPosition(), Vec3(0.3f, 0.5f, -0.3f));
}

TEST(FinishTest, WinZoneStopsTurningAndTheCameraShowsAHundredAtOnceAndWinsAfterTheWait) {
  FinishCourse c;
  c.gate->WinWaitTime = 0.5f;
  c.Run();
  int frames = 0;
  while (c.line->mainObjects.EnableTurn && frames++ < 200) c.Frame();
  // The loop can also end at its cap of 200 frames. At 0.2 units a frame the line covers 24 units
  // in 120, so reaching the cap means the zone never reacted.
  ASSERT_FALSE(c.line->mainObjects.EnableTurn);
  // The counter has already moved on when Frame returns, so one less names the frame that handled
  // the entry. The same correction is applied at the win, which keeps the difference exact.
  const uint64_t entered = c.world.Time().frameCount - 1;
  EXPECT_FALSE(c.follower->Following);
  EXPECT_EQ(c.line->mainObjects.Percentage, 100);  // before the win
  // The event fires on entry, while the win itself is still a pending timed call.
  EXPECT_EQ(c.Fires("OnGameWin"), 1);
  EXPECT_FALSE(c.line->Win);
  EXPECT_TRUE(c.gate->IsInvoking("win"));

  // Running straight on, taps do not turn it.
  const Vec3 heading = c.line->mainObjects.Forward;
  c.Frame();
  c.Tap();
  EXPECT_EQ(c.line->mainObjects.Forward, heading);
  while (!c.line->Win && c.world.Time().frameCount < entered + 60) c.Frame();
  EXPECT_EQ(c.world.Time().frameCount - 1, entered + 30);  // 0.5 s after the entry
  EXPECT_TRUE(c.line->Is_Stop);
  EXPECT_EQ(c.Stored("0Percentage"), 100);
  EXPECT_TRUE(c.Celebrations().empty());  // no crown: no celebration
}

TEST(FinishTest, CelebrationMatchesTheCrownCountAtTheWinZonesPose) {
  const std::pair<int, std::vector<std::string>> cases[] = {
      {-1, {}}, {0, {}}, {1, {"Crowns 1"}}, {2, {"Crowns 2"}}, {3, {"Crowns 3"}}};
  for (const auto& [crowns, expected] : cases) {
    SCOPED_TRACE(crowns);
    FinishCourse c;
    // Lets the components find their references before playsound is called directly, which skips
    // the zone entry and the wait.
    c.Frame();
    c.line->CrownCount = crowns;
    c.zone->playsound();
    EXPECT_EQ(c.Celebrations(), expected);
    // Without a celebration there is no name to look up, and expected[0] would read past the end
    // of an empty list.
    if (expected.empty()) continue;
    const vx::SceneObject* copy = c.world.FindObjectByName(expected[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(24, 1, 0));
    EXPECT_NEAR(copy->GetTransform().Euler().y, 90.0f, 1e-3f);
  }
  // More than three: the third.
  FinishCourse c;
  c.Frame();
  c.line->CrownCount = 7;
  c.zone->playsound();
  EXPECT_EQ(c.Celebrations(), std::vector<std::string>{"Crowns 3"});
}

// Entries are not latched: each one fires the event at once and schedules its own win, without
// cancelling or merging with the earlier one.
TEST(FinishTest, SecondWinZoneEntrySchedulesASecondWinAndCelebration) {
  FinishCourse c;
  c.Frame();
  c.line->CrownCount = 2;
  c.zone->OnTriggerEnter(c.LineCollider());
  c.Frame(10);
  c.zone->OnTriggerEnter(c.LineCollider());
  EXPECT_EQ(c.Fires("OnGameWin"), 2);
  // With the default wait of 1 s, or 60 frames, the first entry is now 61 frames old and the
  // second 51, so just one celebration exists. Ten more frames bring the second to 61.
  c.Frame(51);
  EXPECT_EQ(c.Celebrations(), std::vector<std::string>{"Crowns 2"});
  c.Frame(10);
  EXPECT_EQ(c.Celebrations(), (std::vector<std::string>{"Crowns 2", "Crowns 2"}));
}

TEST(FinishTest, WithoutAFollowerTheCameraStepIsSkippedAndTheRunStillWins) {
  FinishCourse c(false);
  c.Frame();
  c.zone->OnTriggerEnter(c.LineCollider());
  c.Frame(61);
  EXPECT_TRUE(c.line->Win);
  // Nor without a camera at all.
  FinishCourse d;
  d.line->mainObjects.MainCamera = nullptr;
  d.Frame();
  d.zone->OnTriggerEnter(d.LineCollider());
  d.Frame(61);
  EXPECT_TRUE(d.line->Win);
  // The follower still exists here, but it is reached only through MainCamera, so a null camera
  // leaves it following.
  EXPECT_TRUE(d.follower->Following);
}

TEST(FinishTest, BodiesWithoutALineOpenNothingAndWinNothing) {
  FinishCourse c;
  vx::SceneObject* cube = c.world.CreateObject("Die Cube");
  vx::Collider& stranger = *cube->AddComponent<vx::BoxCollider>();
  c.Frame();
  c.open->OnTriggerEnter(stranger);
  c.zone->OnTriggerEnter(stranger);
  // Twice the default wait, so a win wrongly scheduled by the stranger would have happened by now.
  // The line was never started, so it cannot enter a zone by itself.
  c.Frame(120);
  EXPECT_EQ(c.left->GetTransform().LocalPosition().z, -0.02f);
  EXPECT_TRUE(c.line->mainObjects.EnableTurn);
  EXPECT_EQ(c.line->mainObjects.Percentage, 0);
  EXPECT_FALSE(c.line->Win);
  EXPECT_EQ(c.Fires("OnGameWin"), 0);
}

// A "Wall" past the win zone ends the run lost before the gate's wait is
// over: with a crown collected (the revival prompt up) or without (the lost
// result screen). Nothing of a win may follow: no win flag, no 100 % or
// perfect record stored, no result screen over the prompt, no celebration;
// the run keeps the percentage it had counted before the zone.
TEST(FinishTest, ARunLostAfterTheWinZoneStaysLost) {
  struct Case {
    const char* what;
    float wallPastZone;  // world units; the line runs 12 a second, the wait is 1 s
    bool crown;
  };
  for (const Case& c : {Case{"a wall inside the wait, a crown held", 6.0f, true},
                        Case{"a wall just after the zone, no crown", 2.0f, false}}) {
    SCOPED_TRACE(c.what);
    FinishCourse f;
    vx::SceneObject* wall = f.world.CreateObject("Wall");
    wall->SetTag("Wall");
    wall->GetTransform().SetPosition({24 + c.wallPastZone, 1, 0});
    wall->GetTransform().SetLocalScale({1, 3, 5});
    wall->AddComponent<vx::BoxCollider>();
    // Everything a perfect win would store.
    f.line->mainObjects.Percentage = 60;
    f.line->DiamondCount = 10;
    f.line->CrownCount = 3;
    if (c.crown) f.line->Crown1 = f.world.CreateObject("Crown");
    f.Run();
    int counted = 0;
    for (int i = 0; i < 240 && f.line->mainObjects.Percentage < 100; ++i) {
      counted = f.line->mainObjects.Percentage;
      f.Frame();
    }
    ASSERT_EQ(f.line->mainObjects.Percentage, 100) << "the line should have entered the win zone";
    for (int i = 0; i < 60 && !f.line->Over; ++i) f.Frame();
    ASSERT_TRUE(f.line->Over && f.line->Is_Stop) << "the line should have hit the wall";
    f.Frame(120);  // well past the wait

    EXPECT_FALSE(f.line->Win);
    EXPECT_EQ(f.line->mainObjects.Percentage, counted);
    EXPECT_EQ(f.Stored(ProgressRecords::Key(0, ProgressRecords::kPercentage)), counted);
    EXPECT_EQ(f.Stored(ProgressRecords::Key(0, ProgressRecords::kPerfect)), 0);
    EXPECT_EQ(f.Stored(ProgressRecords::Key(0, ProgressRecords::kCrownCount)), 0);
    EXPECT_TRUE(f.Celebrations().empty());
    EXPECT_EQ(f.line->gUIObjects.RevivalInterface->ActiveSelf(), c.crown);
    EXPECT_EQ(f.line->gUIObjects.GameOverInterface->ActiveSelf(), !c.crown);
  }
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
