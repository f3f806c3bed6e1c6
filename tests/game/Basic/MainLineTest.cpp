#include "LineFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/Basic/BasicComponents.h"
#include "support/SceneTesting.h"

#include <algorithm>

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

// The values a scene gets for every field it leaves out.
TEST(MainLineTest, DefaultsAreThoseScenesRelyOn) {
  const MainLine line;
  const MainLine::MainObjects& o = line.mainObjects;
  EXPECT_EQ(o.TurnForward1, Vec3(0, 90, 0));
  EXPECT_EQ(o.TurnForward2, Vec3(0, 0, 0));
  EXPECT_EQ(o.Gravity, Vec3(0, -9.8f, 0));
  EXPECT_EQ(o.Speed, 2.4f);
  EXPECT_TRUE(o.EnableTurn);
  EXPECT_FALSE(o.EnableInvincible);
  EXPECT_EQ(o.ReplayKey, vx::Key::Escape);
  EXPECT_TRUE(o.EnableReplay);
  EXPECT_EQ(o.LineColor, vx::Color::White());
  const MainLine::LevelInfos& level = line.gUIObjects.LevelInformation;
  EXPECT_EQ(level.LevelRecordId, 0);
  EXPECT_EQ(level.LevelName, "标题");
  EXPECT_EQ(level.MaxDiamondCount, 10);
  EXPECT_TRUE(level.HasCrown);
  // Waiting, and falling until a first contact.
  EXPECT_TRUE(line.Over);
  EXPECT_TRUE(line.isFall);
  EXPECT_FALSE(line.start || line.Is_Stop || line.Win || line.keydown);
}

TEST(MainLineTest, WaitsThenStartsOnATapWithoutMovingThatFrame) {
  {
    LineFixture f;  // the space key starts it too
    f.Frame(2);
    f.PressSpace();
    f.Frame();
    EXPECT_TRUE(f.line->start);
  }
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
  // The piece the turn began takes the new heading.
  EXPECT_LT(glm::distance(f.line->LineBody->GetTransform().Forward(), vx::kForward), 1e-5f);
  f.ReleasePointer();
  f.Frame();
  f.Tap();
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 90, 0));  // and back
  EXPECT_LT(glm::distance(f.line->LineBody->GetTransform().Forward(), vx::kRight), 1e-5f);
  f.Frame();  // the release clears the latch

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

// In the air by the ground probe, whatever the last contact said: lifted high
// (it falls a while), or held high with the contact flag clear (as after
// brushing the side of a block in mid-air).
TEST(MainLineTest, InTheAirTapsDoNothingAndTheBodyStopsGrowing) {
  for (const bool flagClear : {false, true}) {
    SCOPED_TRACE(flagClear ? "held, contact flag clear" : "lifted");
    LineFixture f;
    StartRunning(f);
    EXPECT_TRUE(f.line->LineBody);
    if (flagClear) f.line->GetComponent<vx::Rigidbody>()->IsKinematic = true;
    f.line->GetTransform().TranslateWorld({0, 20, 0});
    f.Frame();
    if (flagClear) f.line->isFall = false;
    const size_t pieces = f.BodyPieces();
    f.Tap();
    f.Frame(5);
    EXPECT_FALSE(f.line->LineBody);
    EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 90, 0));
    EXPECT_EQ(f.BodyPieces(), pieces);
  }
}

// The probe reaches half the line's height and 0.1 beyond, straight down.
TEST(MainLineTest, IsGroundedReachesHalfTheHeightAndATenthBelow) {
  const struct {
    float height, gap;  // the line's y scale; its lower face above the floor's top
    bool grounded;
  } cases[] = {{1, 0.05f, true}, {1, 0.15f, false}, {2, 0.05f, true}, {2, 0.15f, false}, {0.5f, 0.08f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << ", gap " << c.gap);
    LineFixture f;
    f.line->GetComponent<vx::Rigidbody>()->IsKinematic = true;
    f.line->GetTransform().SetLocalScale({1, c.height, 1});
    f.line->GetTransform().SetPosition({0, 0.5f + c.gap + c.height / 2, 0});  // the floor's top is at 0.5
    f.Frame();
    EXPECT_EQ(f.line->IsGrounded(), c.grounded);
  }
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
    int maxDiamonds;
    int percentage, diamonds, crowns;
    int wantPercentage, wantDiamonds, wantCrowns;
  };
  const Case cases[] = {{10, 150, 20, 4, 100, 10, 3}, {10, 100, 10, 3, 100, 10, 3}, {10, -5, -1, -2, -5, -1, -2},
                        {10, 99, 9, 2, 99, 9, 2},     {4, 0, 7, 0, 0, 4, 0},        {25, 0, 20, 0, 0, 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxDiamonds);
    LineFixture f;
    f.line->gUIObjects.LevelInformation.MaxDiamondCount = c.maxDiamonds;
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
  EXPECT_EQ(f.line->gUIObjects.PercentageText->text, "0%");  // the first tick comes at once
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

int Count(const std::vector<std::string>& fired, const std::string& event) {
  return static_cast<int>(std::count(fired.begin(), fired.end(), event));
}

// Roots of the world with this name (copies of a template keep its name).
int CopiesNamed(const vx::World& world, const std::string& name) {
  int n = 0;
  for (size_t i = 0; i < world.RootCount(); ++i) n += world.Root(i).Name() == name;
  return n;
}

TEST(MainLineTest, CreationClearsTheTweensSetsGravityAndTheMaterialColours) {
  vx::World world;
  vx::Tweens& tweens = world.AddSubsystem<vx::Tweens>();
  auto& physics = world.AddSubsystem<vx::Physics>();
  vx::SceneObject* mover = world.CreateObject("Mover");
  const vx::TweenHandle running = tweens.MoveTo(mover->GetTransform(), {10, 0, 0}, 5.0f);
  world.Frame(1.0f / 60);
  ASSERT_TRUE(running.IsRunning());

  vx::Material lineMaterial("line"), diamondMaterial("diamond");
  vx::SceneObject* tail = world.CreateTemplate("Tail");
  MainLine* line;
  {
    vx::World::BuildScope build(world);
    line = world.CreateObject("Line")->AddComponent<MainLine>();
    line->mainObjects.Tail = tail;
    line->mainObjects.LineColor = {1, 0, 0, 1};
    line->mainObjects.DiamondColor = {0, 0, 1, 0.5f};
    line->mainObjects.Gravity = {0, -20, 3};
    line->mainObjects.TurnForward1 = {0, 45, 0};
    line->LineMaterial = &lineMaterial;
    line->DiamondMaterial = &diamondMaterial;
    EXPECT_TRUE(running.IsRunning());  // nothing happens before the creation hook
  }
  EXPECT_FALSE(running.IsRunning());  // killed, not completed
  const float moved = mover->GetTransform().Position().x;
  EXPECT_LT(moved, 1.0f);
  world.Frame(1.0f / 60);
  EXPECT_EQ(mover->GetTransform().Position().x, moved);
  EXPECT_EQ(physics.Gravity(), vx::Vec3(0, -20, 3));
  EXPECT_EQ(lineMaterial.color, (vx::Color{1, 0, 0, 1}));
  EXPECT_EQ(diamondMaterial.color, (vx::Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(line->LineBody.Get(), tail);
  EXPECT_EQ(line->mainObjects.Forward, vx::Vec3(0, 45, 0));
  EXPECT_NEAR(line->GetTransform().Euler().y, 45.0f, 1e-3f);
}

// The run starts on a press in this frame only: a pointer already down (held
// through the platform's wait) does not start it until pressed again.
TEST(MainLineTest, APointerHeldFromBeforeDoesNotStartTheRun) {
  LineFixture f;
  f.line->SetEnabled(false);  // as on the start platform
  f.Frame(2);
  f.PressPointer();
  f.Frame();
  f.line->SetEnabled(true);
  f.Frame(30);
  EXPECT_FALSE(f.line->start);
  f.ReleasePointer();
  f.Frame();
  f.PressPointer();
  f.Frame();
  EXPECT_TRUE(f.line->start);
}

TEST(MainLineTest, WithTurningSwitchedOffTapsDoNotTurn) {
  LineFixture f;
  StartRunning(f);
  f.line->mainObjects.EnableTurn = false;
  for (int i = 0; i < 3; ++i) {
    f.Frame();
    f.Tap();
    f.PressSpace();
    f.Frame();
  }
  EXPECT_EQ(f.line->mainObjects.Forward, Vec3(0, 90, 0));
  EXPECT_EQ(Count(f.Fired(), "OnChangeDirection"), 0);
  EXPECT_EQ(f.BodyPieces(), 1u);
}

// Contacts before the first tap (or before the tap after a revival) are the
// line settling on the course: no body piece, no landing effect.
TEST(MainLineTest, ContactsBeforeTheStartLayNoBodyAndNoLanding) {
  LineFixture::Options options;
  options.linePosition = {0, 4, 0};  // dropped onto the floor
  LineFixture f(options);
  f.line->mainObjects.LandEffect = f.world.CreateTemplate("Land");
  f.Frame(90);
  EXPECT_FALSE(f.line->isFall);  // it has landed
  EXPECT_EQ(f.BodyPieces(), 0u);
  EXPECT_EQ(Count(f.Fired(), "OnTouchGround"), 0);
  EXPECT_EQ(CopiesNamed(f.world, "Land"), 0);

  // Revived and waiting for the tap (Over clear): a contact still lays nothing.
  f.line->Over = false;
  f.line->Is_Stop = true;
  f.line->isFall = true;
  f.line->OnCollisionBegin(*f.floor->GetComponent<vx::Collider>());
  EXPECT_EQ(f.BodyPieces(), 0u);
  EXPECT_EQ(Count(f.Fired(), "OnTouchGround"), 0);
  EXPECT_EQ(CopiesNamed(f.world, "Land"), 0);
}

// A landing after a fall during the run: the effect sits 0.2 above the line's
// lower face, turned (90, 0, 0), for one second; no effect, no event.
TEST(MainLineTest, ALandingPlacesTheEffectForOneSecondAndOnlyWithOneFiresTheEvent) {
  for (const bool withEffect : {true, false}) {
    SCOPED_TRACE(withEffect ? "with a landing effect" : "without one");
    LineFixture f;
    if (withEffect) f.line->mainObjects.LandEffect = f.world.CreateTemplate("Land");
    StartRunning(f);
    f.line->GetComponent<vx::Rigidbody>()->IsKinematic = true;  // held in the air: no real landing follows
    f.line->GetTransform().SetLocalScale({1, 3, 1});
    f.line->GetTransform().SetPosition({5, 7, 2});
    f.line->isFall = true;
    const size_t pieces = f.BodyPieces();
    f.line->OnCollisionBegin(*f.floor->GetComponent<vx::Collider>());
    EXPECT_FALSE(f.line->isFall);
    EXPECT_EQ(f.BodyPieces(), pieces + 1);  // every contact of a run begins a piece
    EXPECT_EQ(Count(f.Fired(), "OnTouchGround"), withEffect ? 1 : 0);
    if (!withEffect) continue;

    ASSERT_EQ(CopiesNamed(f.world, "Land"), 1);
    const vx::SceneObject* effect = nullptr;
    for (size_t i = 0; i < f.world.RootCount(); ++i)
      if (f.world.Root(i).Name() == "Land") effect = &f.world.Root(i);
    const vx::Vec3 at = effect->GetTransform().Position();
    EXPECT_NEAR(at.x, 5.0f, 1e-5f);
    EXPECT_NEAR(at.y, 7.0f - 1.5f + 0.2f, 1e-5f);
    EXPECT_NEAR(at.z, 2.0f, 1e-5f);
    const vx::Vec3 turn = effect->GetTransform().Euler();
    EXPECT_NEAR(turn.x, 90.0f, 1e-3f);
    EXPECT_NEAR(turn.z, 0.0f, 1e-3f);
    // A second contact without a fall in between is no landing.
    f.line->OnCollisionBegin(*f.floor->GetComponent<vx::Collider>());
    EXPECT_EQ(Count(f.Fired(), "OnTouchGround"), 1);
    f.Frame(57);  // 0.95 s
    EXPECT_EQ(CopiesNamed(f.world, "Land"), 1);
    f.Frame(6);  // 1.05 s
    EXPECT_EQ(CopiesNamed(f.world, "Land"), 0);
  }
}

TEST(MainLineTest, WithoutAPercentageTextNoTimerRuns) {
  LineFixture::Options options;
  options.percentageText = false;
  LineFixture f(options);
  StartRunning(f);
  f.Frame(5 * 72);
  EXPECT_FALSE(f.line->IsInvoking("SetPercentage"));
  EXPECT_EQ(f.line->mainObjects.Percentage, 0);
}

// One tick of the timer in each state of a run: it shows the value before the
// tick, counts only while started and not over, and is held at 100 after a win.
TEST(MainLineTest, APercentageTickCountsOnlyWhileRunningAndHoldsAWinAtOneHundred) {
  const struct {
    const char* state;
    bool start, over, win;
    int before, after;
  } cases[] = {
      {"running", true, false, false, 40, 41},     {"running at the top", true, false, false, 100, 100},
      {"waiting", false, true, false, 40, 40},     {"revived, waiting for a tap", false, false, false, 40, 40},
      {"lost", true, true, false, 40, 40},         {"won", true, false, true, 40, 100},
      {"won and over", true, true, true, 40, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    LineFixture f;
    f.line->start = c.start;
    f.line->Over = c.over;
    f.line->Win = c.win;
    f.line->mainObjects.Percentage = c.before;
    f.line->SetPercentage();
    EXPECT_EQ(f.line->mainObjects.Percentage, c.after);
    EXPECT_EQ(f.line->gUIObjects.PercentageText->text, std::to_string(c.before) + "%");
  }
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

// The replay key reloads the active scene of the build list, the first one
// included, in the background; switched off, or another key, nothing.
TEST(MainLineTest, TheReplayKeyReloadsTheActiveSceneOfTheBuildList) {
  const struct {
    const char* name;
    int scene;
    bool enableReplay;
    int32_t replayKey, pressed;
    bool reloads;
  } cases[] = {
      {"the first scene", 0, true, vx::Key::Escape, vx::Key::Escape, true},
      {"the second scene", 1, true, vx::Key::Escape, vx::Key::Escape, true},
      {"another replay key", 1, true, 'r', 'r', true},
      {"a key that is not the replay key", 1, true, 'r', vx::Key::Escape, false},
      {"replay switched off", 0, false, vx::Key::Escape, vx::Key::Escape, false},
  };
  RegisterBasicComponents();
  vx::testing::TempContent dir;
  dir.Write("scenes/first.json", R"({"objects": [{"id": 1, "name": "Line", "components": [{"type": "MainLine"}]}]})");
  dir.Write("scenes/second.json", R"({"objects": [{"id": 1, "name": "Line", "components": [{"type": "MainLine"}]}]})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vx::World world;
    auto source = std::make_unique<vx::QueuedInput>();
    vx::QueuedInput* keys = source.get();
    world.AddSubsystem<vx::Input>().SetSource(std::move(source));
    world.AddSubsystem<vx::Tweens>();
    auto& loader = world.AddSubsystem<vx::SceneLoader>(
        world,
        vx::BuildList::FromText(dir.Root(), R"({"scenes": ["scenes/first.json", "scenes/second.json"]})", "build"),
        nullptr);
    loader.SetWaitForBackgroundLoads(true);
    loader.LoadNow(c.scene);
    const vx::Weak<MainLine> line = world.FindFirst<MainLine>();
    ASSERT_TRUE(line);
    line->mainObjects.EnableReplay = c.enableReplay;
    line->mainObjects.ReplayKey = c.replayKey;
    world.Frame(1.0f / 60);
    keys->KeyDown(c.pressed);
    keys->KeyUp(c.pressed);
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);  // read, parsed, replaced
    EXPECT_EQ(!line, c.reloads);
    EXPECT_EQ(loader.ActiveSceneBuildIndex(), c.scene);
    EXPECT_NE(world.FindFirst<MainLine>(), nullptr);
  }
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
