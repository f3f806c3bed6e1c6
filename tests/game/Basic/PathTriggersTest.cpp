// The course's path triggers on the test line: forced turns, new heading
// pairs, speed, gravity, jumps, teleports and objects flipped on and off.
#include "LineFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/Basic/ChangeDirection.h"
#include "game/Basic/GravityChanger.h"
#include "game/Basic/JumpTrigger.h"
#include "game/Basic/SetActive.h"
#include "game/Basic/SetTurnForward.h"
#include "game/Basic/SpeedChanger.h"
#include "game/Basic/Teleport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace VornexTemplate::Basic::test {
namespace {

using vx::Vec3;

// The fixture's level plus helpers for trigger volumes. Tests either steer the running line into a
// volume, which also covers contact detection, or call OnTriggerEnter directly with a chosen
// collider, which isolates the trigger's own effect from movement and timing.
struct TriggerCourse : LineFixture {
  using LineFixture::LineFixture;
  // A trigger volume carrying T, centred at `at`.
  template <class T>
  T* Volume(const Vec3& at, const Vec3& size = {1, 3, 3}) {
    // The world owns the object, so the returned pointer is good for as long as the object lives
    // there. Tests set the trigger's fields after this returns and before the line can enter.
    vx::SceneObject* o = world.CreateObject(std::string(T::kTypeName));
    o->GetTransform().SetPosition(at);
    auto* box = o->AddComponent<vx::BoxCollider>();
    box->IsTrigger = true;
    // The default is thin along x and 3 deep along z: a volume centred at x = 3 begins at 2.5,
    // which the front of a line of length 1 reaches when its centre is at 2.
    box->Size = size;
    return o->AddComponent<T>();
  }
  vx::Collider& LineCollider() const { return *line->GetComponent<vx::Collider>(); }
  // Two frames settle the line on the floor before the tap. The tap's release is queued after its
  // frame, so the turn latch stays set until another frame has run.
  void Run() {
    Frame(2);
    Tap();
  }
  // Counts exact matches of the short event name, such as "OnChangeDirection".
  int Fires(const std::string& label) const {
    int n = 0;
    for (const auto& f : Fired()) n += f == label;
    return n;
  }
  vx::Rigidbody& LineBodyPhysics() const { return *line->GetComponent<vx::Rigidbody>(); }
  vx::Physics& Physics() const { return *world.Get<vx::Physics>(); }
};

// A body that has a collider and a rigid body but no MainLine enters one volume of each kind. The
// volumes hold values that differ from the present state, so an effect would show.
TEST(PathTriggersTest, BodiesWithoutALineChangeNothing) {
  TriggerCourse c;
  vx::SceneObject* cube = c.world.CreateObject("Die Cube");
  cube->GetTransform().SetPosition({0, 6, 6});
  auto* cubeBody = cube->AddComponent<vx::Rigidbody>();
  vx::Collider& stranger = *cube->AddComponent<vx::BoxCollider>();
  vx::SceneObject* flipped = c.world.CreateObject("Flipped");
  // Lets the cube pick up falling speed, so the later velocity check compares a value other than
  // zero.
  c.Frame(10);

  // Centres 4 apart along z with a depth of 3 leave a gap of 1 between neighbouring volumes.
  auto* turn = c.Volume<ChangeDirection>({20, 1, 0});
  auto* pair = c.Volume<SetTurnForward>({20, 1, 4});
  pair->NewTurnFoward1 = {0, 45, 0};
  auto* speed = c.Volume<SpeedChanger>({20, 1, 8});
  speed->Speed = 4.8f;
  auto* gravity = c.Volume<GravityChanger>({20, 1, 12});
  gravity->Gravity = {0, 10, 0};
  auto* jump = c.Volume<JumpTrigger>({20, 1, 16});
  jump->JumpPower = 5;
  auto* teleport = c.Volume<Teleport>({20, 1, 20});
  teleport->TeleportToObject = false;
  teleport->TeleportPosition = {50, 50, 50};
  auto* flip = c.Volume<SetActive>({20, 1, 24});
  flip->Objects = {flipped};

  // No frame runs between these readings and the checks, so exact equality holds unless a trigger
  // itself moved or pushed the cube.
  const Vec3 velocity = cubeBody->Velocity();
  const Vec3 position = cube->GetTransform().Position();
  for (vx::Component* trigger : std::initializer_list<vx::Component*>{turn, pair, speed, gravity, jump, teleport, flip})
    trigger->OnTriggerEnter(stranger);

  // Done must stay clear here, or a passing body would use up the one turn meant for the line.
  EXPECT_FALSE(turn->Done);
  EXPECT_EQ(c.line->mainObjects.Forward, Vec3(0, 90, 0));
  EXPECT_EQ(c.line->mainObjects.TurnForward1, Vec3(0, 90, 0));
  EXPECT_EQ(c.line->mainObjects.Speed, 2.4f);
  EXPECT_EQ(c.Physics().Gravity(), Vec3(0, -9.8f, 0));
  EXPECT_EQ(cubeBody->Velocity(), velocity);
  EXPECT_EQ(cube->GetTransform().Position(), position);
  EXPECT_TRUE(flipped->ActiveSelf());
  EXPECT_EQ(c.BodyPieces(), 0u);

  // And the line, entering the forced turn afterwards, still turns.
  turn->OnTriggerEnter(c.LineCollider());
  EXPECT_TRUE(turn->Done);
  EXPECT_EQ(c.line->mainObjects.Forward, Vec3(0, 0, 0));
}

// A forced turn ignores the conditions that hold back a tap: not started, turning switched off,
// latch set, or off the ground. In each state the first entry turns the line and lays one piece,
// and the second does nothing.
TEST(PathTriggersTest, ForcedTurnHappensOnceWhateverTheRunState) {
  struct Case {
    const char* state;
    std::function<void(TriggerCourse&)> setUp;
  };
  // In "latch held" the release of the start tap and the new press reach the same frame. The count
  // of one turn below also requires that this press did not turn the line by itself.
  const Case cases[] = {
      {"waiting", [](TriggerCourse&) {}},
      {"running", [](TriggerCourse& c) { c.Run(); }},
      {"turning off", [](TriggerCourse& c) { c.Run(), c.line->mainObjects.EnableTurn = false; }},
      {"latch held", [](TriggerCourse& c) { c.Run(), c.PressPointer(), c.Frame(); }},
      {"in the air",
       [](TriggerCourse& c) {
         // Far above the floor, where the ground probe finds nothing and a tap would be ignored.
         c.Run(), c.line->GetTransform().SetPosition({0, 30, 0}), c.Frame();
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.state);
    TriggerCourse c;
    auto* turn = c.Volume<ChangeDirection>({40, 1, 40});
    k.setUp(c);
    const Vec3 heading = c.line->mainObjects.Forward;
    const size_t pieces = c.BodyPieces();
    turn->OnTriggerEnter(c.LineCollider());
    EXPECT_NE(c.line->mainObjects.Forward, heading);
    // The transform must follow the heading field. Comparing the angles directly works because the
    // headings used are 0 and 90, with no wrap at 360.
    EXPECT_NEAR(c.line->GetTransform().Euler().y, c.line->mainObjects.Forward.y, 1e-3f);
    EXPECT_EQ(c.BodyPieces(), pieces + 1);
    EXPECT_EQ(c.Fires("OnChangeDirection"), 1);
    // There are two headings, so a second turn would bring the first one back and fail the
    // comparison as well as the count.
    turn->OnTriggerEnter(c.LineCollider());  // crossed again
    EXPECT_NE(c.line->mainObjects.Forward, heading);
    EXPECT_EQ(c.Fires("OnChangeDirection"), 1);
  }
}

// Here the line runs into the volume by itself. At speed 2.4 it covers 2.4 * 5 / 60 = 0.2 a frame,
// so it needs about 10 frames to reach x = 2, where its front meets the volume.
TEST(PathTriggersTest, ForcedTurnOnTheCourseTurnsTheRunningLineOnce) {
  TriggerCourse c;
  c.Volume<ChangeDirection>({3, 1, 0});
  c.Run();
  // The cap of 30 ends the loop if the turn never comes; the piece count below then fails the
  // test.
  int frames = 0;
  while (c.line->mainObjects.Forward == Vec3(0, 90, 0) && frames < 30) c.Frame(), ++frames;
  ASSERT_EQ(c.BodyPieces(), 2u);
  // FromEnd(0) is the newest piece, so FromEnd(1) is the one that ends at the corner.
  const vx::Transform& corner = c.world.ObjectsWithTag("LineTail").FromEnd(1)->GetTransform();
  const float cornerLength = corner.LocalScale().z;
  // Brings the total to 30 frames. About 20 remain after the turn, or some 4 units along z, enough
  // to leave the volume, which ends at z = 1.5.
  c.Frame(30 - frames);                            // through the volume at x = 3, then along +z
  EXPECT_EQ(corner.LocalScale().z, cornerLength);  // a plain turn trims no corner
  EXPECT_EQ(c.line->mainObjects.Forward, Vec3(0, 0, 0));
  // The tolerance is one frame's travel, 0.2, plus a little for rounding.
  EXPECT_NEAR(c.line->GetTransform().Position().x, 2.0f, 0.21f);  // turned as its front met the volume
  EXPECT_GT(c.line->GetTransform().Position().z, 2.0f);
  // Back through the same volume: no second turn.
  c.line->GetTransform().SetPosition({3, 1, -2});
  // Heading along +z from z = -2, 30 frames cover 6 units, so the line passes right through the
  // volume's span of -1.5 to 1.5.
  c.Frame(30);
  EXPECT_EQ(c.line->mainObjects.Forward, Vec3(0, 0, 0));
  EXPECT_EQ(c.Fires("OnChangeDirection"), 1);
}

// With Turn45 set, the trim comes one frame after the turn, takes 0.585 off both of the newest
// pieces and happens once.
TEST(PathTriggersTest, FortyFiveDegreeTurnTrimsTheTwoNewestPiecesOnTheNextFrame) {
  TriggerCourse c;
  // The line already faces TurnForward1 at 90, so the forced turn goes to this second heading.
  c.line->mainObjects.TurnForward2 = {0, 45, 0};
  c.Volume<ChangeDirection>({3, 1, 0})->Turn45 = true;
  c.Run();
  while (c.line->mainObjects.Forward == Vec3(0, 90, 0) && c.world.Time().frameCount < 60) c.Frame();
  // The turn's frame: the new piece has grown once, nothing is trimmed yet.
  ASSERT_EQ(c.BodyPieces(), 2u);
  EXPECT_EQ(c.line->mainObjects.Forward, Vec3(0, 45, 0));
  // Taken while there are exactly two pieces. The line does not turn again, so both pointers keep
  // meaning the same pieces.
  vx::SceneObject* older = c.world.ObjectsWithTag("LineTail").FromEnd(1);
  vx::SceneObject* newer = c.world.ObjectsWithTag("LineTail").FromEnd(0);
  const float travel = 2.4f * 5 / 60;
  const float olderBefore = older->GetTransform().LocalScale().z;
  // The template's z scale is 0, so a length of one frame's travel shows that the turn came before
  // that frame's growth.
  EXPECT_NEAR(newer->GetTransform().LocalScale().z, travel, 1e-6f);
  c.Frame();
  EXPECT_NEAR(older->GetTransform().LocalScale().z, olderBefore - 0.585f, 1e-5f);
  // Two frames of growth less the trim: 0.4 - 0.585 = -0.185. The expected length is below zero,
  // as the trim does not stop at 0.
  EXPECT_NEAR(newer->GetTransform().LocalScale().z, 2 * travel - 0.585f, 1e-5f);
  // The older piece no longer grows, so a second trim would show as a change in its length.
  c.Frame(5);
  EXPECT_NEAR(older->GetTransform().LocalScale().z, olderBefore - 0.585f, 1e-5f);  // trimmed once
}

TEST(PathTriggersTest, FortyFiveDegreeTurnWithFewerThanTwoPiecesOnlyTurns) {
  TriggerCourse c;
  auto* turn = c.Volume<ChangeDirection>({30, 1, 30});
  turn->Turn45 = true;
  c.Frame(2);  // waiting: no running frame has seen any piece
  // The turn lays the first piece itself, which still leaves fewer than the two a trim needs.
  turn->OnTriggerEnter(c.LineCollider());
  EXPECT_EQ(c.line->mainObjects.Forward, Vec3(0, 0, 0));
  ASSERT_EQ(c.BodyPieces(), 1u);
  const float scale = c.world.FirstWithTag("LineTail")->GetTransform().LocalScale().z;
  // The trim would fall in the first of these frames. The line is still waiting, so the piece does
  // not grow either and its scale must stay exactly equal.
  c.Frame(3);
  EXPECT_EQ(c.world.FirstWithTag("LineTail")->GetTransform().LocalScale().z, scale);
}

// Entering swaps the pair of headings but leaves the current one alone. The next turn goes to the
// first of the pair, unless the line already faces it; then it goes to the second.
TEST(PathTriggersTest, NewHeadingPairTakesEffectAtTheNextTurn) {
  struct Case {
    Vec3 heading;  // the line's heading when it enters
    Vec3 first, second;
    std::vector<Vec3> turns;  // headings after each following turn
  };
  // In the second case 90 is neither 45 nor -45, so the turns run 45, -45, 45. In the third the
  // line already faces 45, so they begin with 135. In the last, the nearest float to 45.000004 is
  // about 3.8e-6 off, a squared distance near 1.5e-11.
  const Case cases[] = {
      {{0, 0, 0}, {0, 90, 0}, {0, 0, 0}, {{0, 90, 0}, {0, 0, 0}}},  // the defaults
      {{0, 90, 0}, {0, 45, 0}, {0, -45, 0}, {{0, 45, 0}, {0, -45, 0}, {0, 45, 0}}},
      {{0, 45, 0}, {0, 45, 0}, {0, 135, 0}, {{0, 135, 0}, {0, 45, 0}}},  // already facing the first
      // Within rounding of the first (squared distance below 1e-10) counts as facing it.
      {{0, 45.000004f, 0}, {0, 45, 0}, {0, 135, 0}, {{0, 135, 0}, {0, 45, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.first.y);
    TriggerCourse c;
    c.line->mainObjects.TurnForward2 = {0, 0, 0};
    auto* pair = c.Volume<SetTurnForward>({30, 1, 30});
    // The first case leaves the volume's fields untouched, so it checks their default values too.
    if (k.first != Vec3(0, 90, 0) || k.second != Vec3(0, 0, 0)) {
      pair->NewTurnFoward1 = k.first;
      pair->NewTurnFoward2 = k.second;
    }
    c.Run();
    // The heading field and the rotation are set together, as a turn would leave them.
    c.line->mainObjects.Forward = k.heading;
    c.line->GetTransform().SetEuler(k.heading);
    // Also lets the release of the start tap through, which clears the turn latch.
    c.Frame();
    pair->OnTriggerEnter(c.LineCollider());
    EXPECT_EQ(c.line->mainObjects.Forward, k.heading);  // the current heading stays
    EXPECT_EQ(c.line->mainObjects.TurnForward1, k.first);
    EXPECT_EQ(c.line->mainObjects.TurnForward2, k.second);
    for (const Vec3& expected : k.turns) {
      // Each tap leaves its release queued. Without a frame in between the latch would still be
      // set and the next tap would not turn.
      c.Frame();
      c.Tap();
      EXPECT_EQ(c.line->mainObjects.Forward, expected);
    }
  }
}

// Travel is Speed * 5 units a second: 12 at the default 2.4 and 24 at 4.8.
TEST(PathTriggersTest, SpeedChangerSetsTheTravelPerSecond) {
  TriggerCourse c;
  auto* faster = c.Volume<SpeedChanger>({15, 1, 0});
  faster->Speed = 4.8f;
  c.Run();
  float x = c.line->GetTransform().Position().x;
  c.Frame(60);
  EXPECT_NEAR(c.line->GetTransform().Position().x - x, 12.0f, 1e-3f);
  // From about x = 12 the line needs some 10 frames to bring its front to the volume's near face
  // at 14.5; the rest run at the new speed.
  c.Frame(15);  // through the volume
  EXPECT_EQ(c.line->mainObjects.Speed, 4.8f);
  // Read again here so that the stretch covered at mixed speeds stays out of the second
  // measurement.
  x = c.line->GetTransform().Position().x;
  c.Frame(60);
  EXPECT_NEAR(c.line->GetTransform().Position().x - x, 24.0f, 1e-3f);
  // Every entry acts again.
  c.line->mainObjects.Speed = 1;
  faster->OnTriggerEnter(c.LineCollider());
  EXPECT_EQ(c.line->mainObjects.Speed, 4.8f);
  // A volume left at its default speed.
  c.Volume<SpeedChanger>({40, 1, 40})->OnTriggerEnter(c.LineCollider());
  EXPECT_EQ(c.line->mainObjects.Speed, 2.4f);
}

// Gravity belongs to the whole physics world, so a crate that never touches the volume is lifted
// along with the line.
TEST(PathTriggersTest, GravityChangerActsOnEveryBodyUntilALineIsCreatedAgain) {
  TriggerCourse c;
  vx::SceneObject* crate = c.world.CreateObject("Crate");
  crate->GetTransform().SetPosition({20, 1, 20});
  auto* crateBody = crate->AddComponent<vx::Rigidbody>();
  crate->AddComponent<vx::BoxCollider>();
  EXPECT_EQ(c.Physics().Gravity(), Vec3(0, -9.8f, 0));  // the line's own, set at its creation
  EXPECT_EQ(GravityChanger{}.Gravity, Vec3(0, -10, 0));
  c.Volume<GravityChanger>({30, 1, 30})->Gravity = {0, 10, 0};
  c.Frame(5);
  c.world.FindFirst<GravityChanger>()->OnTriggerEnter(c.LineCollider());
  // Half a second at 10 upward gives a speed near 5 and a rise of about 1.25 from y = 1, so the
  // limits of 4 and 2 leave some room.
  c.Frame(30);
  EXPECT_GT(crateBody->Velocity().y, 4.0f);
  EXPECT_GT(c.LineBodyPhysics().Velocity().y, 4.0f);
  EXPECT_GT(c.line->GetTransform().Position().y, 2.0f);

  // A new level's line sets its own gravity again.
  {
    // The new line's creation hook runs as this scope closes, so gravity can be checked only after
    // the closing brace.
    vx::World::BuildScope build(c.world);
    c.world.CreateObject("Next Line")->AddComponent<MainLine>();
  }
  EXPECT_EQ(c.Physics().Gravity(), Vec3(0, -9.8f, 0));
}

// JumpPower is added straight to the vertical velocity. Were it divided by the mass, a power of 5
// would give 25 at mass 0.2 and 0.125 at mass 40, which is why the cases spread so wide.
TEST(PathTriggersTest, JumpRaisesTheVerticalVelocityAtOnceWhateverTheMass) {
  const struct {
    float mass;
    std::optional<float> power;  // none: the volume's default
    float rise;
  } cases[] = {{0.2f, 5, 5}, {1, 5, 5}, {40, 5, 5}, {1, -3, -3}, {1, {}, 0}};
  for (const auto& k : cases) {
    // NAN stands for "left at the default" in the failure message and takes no part in the test.
    SCOPED_TRACE(testing::Message() << "mass " << k.mass << ", power " << k.power.value_or(NAN));
    TriggerCourse c({.linePosition = {0, 20, 0}});
    c.LineBodyPhysics().Mass = k.mass;
    auto* jump = c.Volume<JumpTrigger>({30, 1, 30});
    if (k.power) jump->JumpPower = *k.power;
    // A third of a second of falling gives about -3.3, while the drop of roughly half a unit keeps
    // the line far above the floor.
    c.Frame(20);  // falling
    const Vec3 before = c.LineBodyPhysics().Velocity();
    ASSERT_LT(before.y, -2.0f);
    jump->OnTriggerEnter(c.LineCollider());
    // No frame has run since the reading, so gravity adds nothing and the sum can be compared
    // exactly.
    EXPECT_EQ(c.LineBodyPhysics().Velocity(), before + Vec3(0, k.rise, 0));
  }
  // A line object without a rigid body: nothing happens, nothing breaks.
  TriggerCourse c;
  vx::SceneObject* bare = c.world.CreateObject("Bare Line");
  bare->AddComponent<MainLine>();
  auto* jump = c.Volume<JumpTrigger>({30, 1, 30});
  jump->JumpPower = 5;
  jump->OnTriggerEnter(*bare->AddComponent<vx::BoxCollider>());
  EXPECT_EQ(bare->GetTransform().Position(), Vec3(0, 0, 0));
}

// The line falls when it enters, so there is a velocity to keep. Only its position may change, and
// a teleport must not start the run.
TEST(PathTriggersTest, TeleportPutsTheLineAtItsDestinationKeepingRotationAndVelocity) {
  struct Case {
    const char* name;
    bool toObject;
    bool marker;
    std::optional<Vec3> position;  // none: the volume's default
    Vec3 expected;                 // NaN: the line stays where it was
  };
  // Each case also fills in the destination that should be ignored: a position of (7, 7, 7) when
  // going to a marker, or a marker when going to a position. With the marker missing the line
  // stays put and does not fall back to the position.
  const Case cases[] = {
      {"to a marker", true, true, Vec3(7, 7, 7), {10, 2, 40}},
      {"to the default position", false, true, {}, {0, 0, 0}},
      {"to a position", false, false, Vec3(-3, 4, 5), {-3, 4, 5}},
      {"to a missing marker", true, false, Vec3(7, 7, 7), {NAN, NAN, NAN}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TriggerCourse c({.linePosition = {0, 20, 0}});
    auto* teleport = c.Volume<Teleport>({30, 1, 30});
    teleport->TeleportToObject = k.toObject;
    if (k.position) teleport->TeleportPosition = *k.position;
    if (k.marker) {
      // Placed under a moved parent: the destination is its world position.
      vx::SceneObject* piece = c.world.CreateObject("Course Piece");
      piece->GetTransform().SetPosition({4, -1, 10});
      vx::SceneObject* marker = c.world.CreateObject("Marker", piece);
      // The parent is neither turned nor scaled, so the world position is (4, -1, 10) + (6, 3, 30)
      // = (10, 2, 40). Using the local position would give (6, 3, 30).
      marker->GetTransform().SetLocalPosition({6, 3, 30});
      teleport->TeleportObject = marker;
    }
    c.line->GetTransform().SetEuler({0, 90, 0});
    c.Frame(20);
    const Vec3 velocity = c.LineBodyPhysics().Velocity();
    const Vec3 from = c.line->GetTransform().Position();
    teleport->OnTriggerEnter(c.LineCollider());
    const Vec3 at = c.line->GetTransform().Position();
    // NaN is unequal even to itself, so the marker value has to be found with isnan and not by
    // comparison.
    if (std::isnan(k.expected.x))
      EXPECT_EQ(at, from);
    else
      EXPECT_EQ(at, k.expected);
    EXPECT_NEAR(c.line->GetTransform().Euler().y, 90.0f, 1e-3f);
    EXPECT_EQ(c.LineBodyPhysics().Velocity(), velocity);
    EXPECT_FALSE(c.line->start);
  }
}

// Checks that physics follows a teleport: the line must meet a trigger at its destination and come
// to rest on a floor it was nowhere near before.
TEST(PathTriggersTest, TeleportedLineLandsAndMeetsTriggersAtItsDestination) {
  TriggerCourse c;
  vx::SceneObject* far = c.world.CreateObject("Far Floor");
  // The top of this floor is at -19.5, so a line of height 1 stands at -19. The marker at -18
  // leaves it one unit to fall.
  far->GetTransform().SetPosition({500, -20, 500});
  far->GetTransform().SetLocalScale({80, 1, 80});
  far->AddComponent<vx::BoxCollider>();
  vx::SceneObject* marker = c.world.CreateObject("Marker");
  marker->GetTransform().SetPosition({500, -18, 500});
  auto* teleport = c.Volume<Teleport>({3, 1, 0});
  // TeleportToObject keeps its default here, so this also relies on a volume going to its object
  // unless told otherwise.
  teleport->TeleportObject = marker;
  auto* faster = c.Volume<SpeedChanger>({500, -18, 500}, {3, 3, 3});  // around the destination
  faster->Speed = 3.6f;
  c.Run();
  int frames = 0;
  while (c.line->GetTransform().Position().x < 100 && frames < 60) c.Frame(), ++frames;
  ASSERT_LT(frames, 60) << "never teleported";
  // The loop stops on the frame of the teleport, before any fall, hence the tight tolerance.
  EXPECT_NEAR(c.line->GetTransform().Position().y, -18, 1e-4f);
  c.Frame();  // the next step sees the line where it now is
  EXPECT_EQ(c.line->mainObjects.Speed, 3.6f);
  // Falling one unit takes about 0.45 s, so a second is enough to land. At speed 3.6 the line
  // travels 18 units meanwhile and stays on a floor that reaches 40 from its centre.
  c.Frame(60);
  EXPECT_NEAR(c.line->GetTransform().Position().y, -19.0f, 0.02f);  // standing on the far floor
  EXPECT_FALSE(c.line->isFall);
  EXPECT_TRUE(c.line->IsGrounded());
}

// Each entry in the list inverts that object's own flag, whatever its parent's state, and each
// entry of the line runs through the list again.
TEST(PathTriggersTest, SetActiveFlipsEachListedObjectsOwnFlag) {
  TriggerCourse c;
  vx::SceneObject* on = c.world.CreateObject("On");
  vx::SceneObject* off = c.world.CreateObject("Off");
  off->SetActive(false);
  vx::SceneObject* twice = c.world.CreateObject("Twice");
  vx::SceneObject* hiddenParent = c.world.CreateObject("Hidden Parent");
  vx::SceneObject* child = c.world.CreateObject("Child", hiddenParent);
  hiddenParent->SetActive(false);
  vx::SceneObject* gone = c.world.CreateObject("Gone");
  auto* flip = c.Volume<SetActive>({30, 1, 30});
  // "Twice" is flipped off and back on within one pass, so it ends as it began. The null entry and
  // the destroyed object must be passed over without stopping the entries behind them.
  flip->Objects = {on, off, twice, gone, twice, nullptr, child};
  c.world.Destroy(*gone);
  // Lets the destruction finish, so the list holds a reference to an object that is gone.
  c.Frame();

  flip->OnTriggerEnter(c.LineCollider());
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());
  EXPECT_TRUE(twice->ActiveSelf());
  EXPECT_FALSE(child->ActiveSelf());  // its own flag, though its parent hid it already
  // A second pass undoes the first, since the trigger keeps no memory of having fired.
  flip->OnTriggerEnter(c.LineCollider());
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  EXPECT_TRUE(twice->ActiveSelf());
  EXPECT_TRUE(child->ActiveSelf());

  flip->Objects.clear();
  flip->OnTriggerEnter(c.LineCollider());  // an empty list does nothing
  EXPECT_TRUE(on->ActiveSelf());
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
