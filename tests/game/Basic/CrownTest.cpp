// Crowns: pickup, resume data, the effect's flight to the icon, the icon's own
// overlay material, and the revival at the newest crown.
#include "LineFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/ChangeDirection.h"
#include "game/Basic/Crown.h"
#include "game/Basic/CrownIcon.h"
#include "game/Basic/CrownTrigger.h"
#include "game/Basic/Diamond.h"
#include "game/Basic/GravityChanger.h"
#include "game/Basic/JumpTrigger.h"
#include "game/Basic/SetActive.h"
#include "game/Basic/SetTurnForward.h"
#include "game/Basic/SpeedChanger.h"
#include "game/Basic/Teleport.h"
#include "game/Camera/CameraFollower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace VornexTemplate::Basic::test {
namespace {

// Materials for the icons, shared by every icon of a test.
struct IconMaterials {
  vx::Material whiteOn{"WhiteOn"}, whiteOff{"WhiteOff"}, blackOn{"BlackOn"}, blackOff{"BlackOff"};
};

// A level with crowns along the line's path (+x from the start) and a wall.
class CrownLevel {
 public:
  explicit CrownLevel(float wallAt = 8.0f) {
    wall = f.world.CreateObject("Wall");
    wall->SetTag("Wall");
    wall->GetTransform().SetPosition({wallAt, 1, 0});
    wall->GetTransform().SetLocalScale({1, 3, 5});
    wall->AddComponent<vx::BoxCollider>();
    effect = f.world.CreateTemplate("Crown Effect");
    // A camera rig: the revival switches its follower back on.
    vx::SceneObject* rig = f.world.CreateObject("Rig");
    follower = rig->AddComponent<Camera::CameraFollower>();
    follower->Player = f.line;
    vx::SceneObject* camera = f.world.CreateObject("Camera", rig);
    f.line->mainObjects.MainCamera = camera->AddComponent<vx::Camera>();
  }

  // An icon at `at`: a base renderer, an overlay first child and a frame after it.
  CrownIcon* AddIcon(const vx::Vec3& at, enum CrownIcon::Type type = CrownIcon::Type::White) {
    vx::World::BuildScope build(f.world);  // fields set before the creation hook
    vx::SceneObject* o = f.world.CreateObject("Icon");
    o->GetTransform().SetPosition(at);
    o->AddComponent<vx::MeshRenderer>();
    f.world.CreateObject("Overlay", o)->AddComponent<vx::MeshRenderer>();
    f.world.CreateObject("Frame", o)->AddComponent<vx::MeshRenderer>();
    auto* icon = o->AddComponent<CrownIcon>();
    icon->IconType = type;
    icon->WhiteOn = &materials.whiteOn;
    icon->WhiteOff = &materials.whiteOff;
    icon->BlackOn = &materials.blackOn;
    icon->BlackOff = &materials.blackOff;
    return icon;
  }

  // A crown at x on the line's path, its zone, and its own icon above the path.
  Crown* AddCrown(float x, CrownIcon* icon = nullptr, float z = 0.0f) {
    vx::World::BuildScope build(f.world);
    if (!icon) icon = AddIcon({x, 6, 4});
    vx::SceneObject* o = f.world.CreateObject("Crown");
    o->GetTransform().SetPosition({x, 1, z});
    o->AddComponent<vx::MeshRenderer>();
    auto* crown = o->AddComponent<Crown>();
    crown->CrownIcon = icon;
    crown->CrownEffect = effect;
    vx::SceneObject* zone = f.world.CreateObject("Crown Zone");
    auto* trigger = zone->AddComponent<CrownTrigger>();
    trigger->TargetCrown = crown;
    zone->GetComponent<vx::BoxCollider>()->IsTrigger = true;
    return crown;
  }

  Diamond* AddDiamond(const vx::Vec3& at) {
    vx::World::BuildScope build(f.world);
    vx::SceneObject* o = f.world.CreateObject("Diamond");
    o->GetTransform().SetPosition(at);
    o->AddComponent<vx::MeshRenderer>();
    o->AddComponent<vx::SphereCollider>()->IsTrigger = true;
    return o->AddComponent<Diamond>();
  }

  void Start() {
    f.Frame(2);
    f.Tap();
  }
  // Runs until the line has died (or `limit` frames passed).
  void RunToDeath(int limit = 240) {
    for (int i = 0; i < limit && !(f.line->Over && f.line->Is_Stop); ++i) f.Frame();
    ASSERT_TRUE(f.line->Over && f.line->Is_Stop) << "the line should have hit the wall";
  }
  int Fired(const std::string& label) const {
    return static_cast<int>(std::count(f.Fired().begin(), f.Fired().end(), label));
  }
  static float OverlayAlpha(const Crown& crown) { return crown.CrownIcon->Overlay()->color.a; }
  static bool Field(const Crown& crown, const char* name) {
    vx::WriteContext ctx;
    return Crown::StaticType().FindField(name)->write(&crown, ctx).get<bool>();
  }
  static float Number(const Crown& crown, const char* name) {
    vx::WriteContext ctx;
    return Crown::StaticType().FindField(name)->write(&crown, ctx).get<float>();
  }

  LineFixture f;
  IconMaterials materials;
  vx::SceneObject* wall = nullptr;
  vx::SceneObject* effect = nullptr;
  Camera::CameraFollower* follower = nullptr;
};

TEST(CrownTest, PickupCountsRecordsHidesAndLightsTheIconWhenTheEffectArrives) {
  CrownLevel level;
  Crown* crown = level.AddCrown(3.0f);
  // The icon rides with the interface: distances are between world positions.
  vx::SceneObject* hud = level.f.world.CreateObject("HUD");
  hud->GetTransform().SetPosition({-2, 3, 5});
  crown->CrownIcon->Object().SetParent(hud, true);
  LineFixture& f = level.f;
  f.line->mainObjects.Percentage = 40;
  level.Start();
  EXPECT_EQ(crown->CrownIcon->Overlay()->color, vx::Color(1, 1, 1, 0));  // dark from the crown's start
  const vx::Vec3 from = crown->GetTransform().Position(), to = crown->CrownIcon->GetTransform().Position();
  EXPECT_FLOAT_EQ(CrownLevel::Number(*crown, "DistanceToTarget"), glm::distance(from, to));
  EXPECT_FLOAT_EQ(CrownLevel::Number(*crown, "MoveSpeed"), glm::distance(from, to) * 1.28f);
  for (int i = 0; i < 30 && !f.line->Crown1; ++i) f.Frame();
  ASSERT_EQ(f.line->Crown1.Get(), &crown->Object());
  EXPECT_EQ(f.line->CrownCount, 1);
  EXPECT_EQ(level.Fired("OnPickGem"), 1);
  EXPECT_FALSE(crown->GetComponent<vx::MeshRenderer>()->Enabled());
  EXPECT_TRUE(vx::Approximately(crown->RevivalForward, {0, 90, 0}));
  EXPECT_GT(crown->RevivalAudioTime, 0.0f);
  EXPECT_NEAR(crown->RevivalAudioTime, f.line->start_audio->Time(), 1.0 / 30);
  EXPECT_GE(crown->RevivalPercentage, 40);
  EXPECT_EQ(crown->RevivalPercentage, f.line->mainObjects.Percentage);

  // The effect leaves climbing above the straight line to the icon, then lands on it.
  vx::SceneObject* flying = nullptr;
  for (size_t i = 0; i < f.world.RootCount(); ++i)
    if (f.world.Root(i).Name() == "Crown Effect") flying = &f.world.Root(i);
  ASSERT_NE(flying, nullptr);
  // Its first step ran in the pickup's frame: pitched ShootAngle (60 degrees) above the chord.
  const vx::Vec3 chord = glm::normalize(to - from);
  const vx::Vec3 heading = flying->GetTransform().Forward();
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(heading, chord))), 60.0f, 0.5f);
  EXPECT_GT(heading.y, chord.y);
  float highestAboveChord = 0.0f;
  int frames = 0;
  for (; frames < 120 && CrownLevel::Field(*crown, "ParticleRunning"); ++frames) {
    const vx::Vec3 before = flying->GetTransform().Position();
    const float left = glm::distance(before, to);
    f.Frame();
    const vx::Vec3 p = flying->GetTransform().Position();
    // A step never goes past the icon: it moves the speed's way or what is left, whichever is less.
    EXPECT_LE(glm::distance(before, p), left + 1e-4f) << "frame " << frames;
    const float along = glm::dot(p - from, glm::normalize(to - from)) / glm::distance(from, to);
    highestAboveChord = std::max(highestAboveChord, p.y - (from.y + (to.y - from.y) * along));
  }
  EXPECT_GT(highestAboveChord, 0.5f) << "an arc, not a straight flight";
  EXPECT_LT(frames, 120);
  EXPECT_LT(glm::distance(flying->GetTransform().Position(), to), 0.11f);
  // Lit over one second after the arrival, with the tween library's default
  // ease; the effect goes ten seconds after it.
  EXPECT_LT(CrownLevel::OverlayAlpha(*crown), 0.5f);
  f.Frame(30);
  EXPECT_NEAR(CrownLevel::OverlayAlpha(*crown), vx::ApplyEase(vx::kDefaultEase, 0.5f), 0.03f);
  f.Frame(31);
  EXPECT_FLOAT_EQ(CrownLevel::OverlayAlpha(*crown), 1.0f);
  f.Frame(530);
  EXPECT_FALSE(flying->IsDestroying());
  f.Frame(12);
  bool gone = true;
  for (size_t i = 0; i < f.world.RootCount(); ++i) gone = gone && f.world.Root(i).Name() != "Crown Effect";
  EXPECT_TRUE(gone);
}

TEST(CrownTest, IconsShareMaterialsButEachFadesItsOwnOverlay) {
  CrownLevel level;
  CrownIcon* white = level.AddIcon({3, 6, 4});
  CrownIcon* black = level.AddIcon({9, 6, 4}, CrownIcon::Type::Black);
  CrownIcon* other = level.AddIcon({6, 6, 4});
  auto renderers = [](const CrownIcon* icon) {
    return std::pair{icon->GetComponent<vx::MeshRenderer>(), icon->Object().Child(0).GetComponent<vx::MeshRenderer>()};
  };
  EXPECT_EQ(renderers(white).first->material.Get(), &level.materials.whiteOff);
  EXPECT_EQ(renderers(white).second->material.Get(), &level.materials.whiteOn);
  EXPECT_EQ(renderers(black).first->material.Get(), &level.materials.blackOff);
  EXPECT_EQ(renderers(black).second->material.Get(), &level.materials.blackOn);
  // A number the enumeration does not define assigns nothing: the authored materials stay.
  vx::Material authoredBase("Base"), authoredLit("Lit");
  CrownIcon* odd = [&] {
    vx::World::BuildScope build(level.f.world);
    vx::SceneObject* o = level.f.world.CreateObject("Odd Icon");
    o->AddComponent<vx::MeshRenderer>()->SetSharedMaterial(&authoredBase);
    level.f.world.CreateObject("Overlay", o)->AddComponent<vx::MeshRenderer>()->SetSharedMaterial(&authoredLit);
    auto* icon = o->AddComponent<CrownIcon>();
    icon->IconType = static_cast<enum CrownIcon::Type>(2);
    icon->WhiteOn = &level.materials.whiteOn;
    icon->WhiteOff = &level.materials.whiteOff;
    return icon;
  }();
  EXPECT_EQ(renderers(odd).first->material.Get(), &authoredBase);
  EXPECT_EQ(renderers(odd).second->material.Get(), &authoredLit);

  Crown* crown = level.AddCrown(3.0f, white);
  level.AddCrown(6.0f, other, 10.0f);  // off the path: never collected
  level.Start();
  level.f.Frame(180);
  EXPECT_FLOAT_EQ(CrownLevel::OverlayAlpha(*crown), 1.0f);
  EXPECT_EQ(other->Overlay()->color.a, 0.0f);
  EXPECT_EQ(level.materials.whiteOn.color, vx::Color::White());  // the shared asset is untouched
  EXPECT_TRUE(renderers(white).second->HasOwnMaterial());
}

TEST(CrownTest, TheEffectFollowsAMovingIconAndLightsIt) {
  // Moved once in flight, or every frame by more than the arrival distance
  // (an icon riding with the camera behind a line at full speed).
  for (const float perFrame : {0.0f, 0.2f}) {
    SCOPED_TRACE(perFrame);
    CrownLevel level;
    Crown* crown = level.AddCrown(3.0f, level.AddIcon({3, 16, 20}));  // far: a fast flight
    level.Start();
    for (int i = 0; i < 30 && !level.f.line->Crown1; ++i) level.f.Frame();
    level.f.Frame(10);
    vx::Transform& icon = crown->CrownIcon->GetTransform();
    icon.SetPosition(icon.Position() + vx::Vec3(4, 0, -3));
    for (int i = 0; i < 180 && CrownLevel::Field(*crown, "ParticleRunning"); ++i) {
      icon.SetPosition(icon.Position() + vx::Vec3(perFrame, 0, 0));
      level.f.Frame();
    }
    EXPECT_FALSE(CrownLevel::Field(*crown, "ParticleRunning"));
    level.f.Frame(61);
    EXPECT_FLOAT_EQ(CrownLevel::OverlayAlpha(*crown), 1.0f);
  }
}

TEST(CrownTest, RevivalPutsTheLineBackAtTheCrownAndChargesItOnce) {
  CrownLevel level;
  Crown* crown = level.AddCrown(3.0f);
  LineFixture& f = level.f;
  level.Start();
  level.RunToDeath();
  f.Frame(120);  // the icon lit meanwhile
  ASSERT_EQ(f.line->CrownCount, 1);
  ASSERT_GT(f.BodyPieces(), 0u);
  EXPECT_FALSE(level.follower->Following);  // stopped by the loss
  const float songAtCrown = crown->RevivalAudioTime;
  const int picksBefore = level.Fired("OnPickGem");

  f.line->GameRevival();
  EXPECT_EQ(f.line->CrownCount, 0);
  EXPECT_EQ(f.line->DiamondCount, 0);
  EXPECT_TRUE(vx::Approximately(f.line->GetTransform().Position(), crown->GetTransform().Position()));
  EXPECT_TRUE(vx::Approximately(f.line->mainObjects.Forward, {0, 90, 0}));
  EXPECT_FALSE(f.line->Over);
  EXPECT_TRUE(f.line->Is_Stop);
  EXPECT_FALSE(f.line->start);
  EXPECT_FALSE(f.line->LineBody);
  EXPECT_FALSE(f.line->GetComponent<vx::Rigidbody>()->IsKinematic);
  EXPECT_NEAR(f.line->start_audio->Time(), songAtCrown, 1e-3);
  EXPECT_FALSE(f.line->start_audio->IsPlaying());
  EXPECT_TRUE(level.follower->Following);
  f.Frame();
  EXPECT_EQ(f.BodyPieces(), 0u);
  // Standing in the zone again: a new entry fires the gem event, the crown is not counted twice.
  EXPECT_EQ(level.Fired("OnPickGem"), picksBefore + 1);
  EXPECT_EQ(f.line->CrownCount, 0);
  EXPECT_EQ(f.line->Crown2.Get(), nullptr);
  f.Frame(60);
  EXPECT_FLOAT_EQ(CrownLevel::OverlayAlpha(*crown), 0.0f);  // dark again
  EXPECT_TRUE(vx::Approximately(f.line->GetTransform().Position() * vx::Vec3(1, 0, 1), {3, 0, 0}))
      << "waiting for a tap";

  // The tap runs again, the song on from the crown's time; die and revive
  // again at the same crown: no further charge.
  f.Tap();
  EXPECT_TRUE(f.line->start_audio->IsPlaying());
  EXPECT_NEAR(f.line->start_audio->Time(), songAtCrown, 1.5 / 60);
  level.RunToDeath();
  f.line->GameRevival();
  EXPECT_EQ(f.line->CrownCount, 0);
  EXPECT_TRUE(vx::Approximately(f.line->GetTransform().Position(), crown->GetTransform().Position()));
}

TEST(CrownTest, RevivalShowsEveryDiamondThereIsWhenItRunsAndCountsFromZero) {
  CrownLevel level;
  level.AddCrown(3.0f);
  Diamond* behind = level.AddDiamond({1.5f, 1, 0});
  Diamond* ahead = level.AddDiamond({5.0f, 1, 0});
  level.Start();
  level.RunToDeath();
  ASSERT_EQ(level.f.line->DiamondCount, 2);
  ASSERT_FALSE(behind->Shown());
  ASSERT_FALSE(ahead->Shown());
  // One made (already hidden) after the crown's last look at the scene.
  Diamond* late = level.AddDiamond({30, 1, 3});
  late->GetComponent<vx::MeshRenderer>()->SetEnabled(false);
  late->GetComponent<vx::SphereCollider>()->SetEnabled(false);
  level.f.line->GameRevival();
  EXPECT_EQ(level.f.line->DiamondCount, 0);
  EXPECT_TRUE(behind->Shown());  // behind the crown too, though the line will not pass it again
  EXPECT_TRUE(ahead->Shown());
  EXPECT_TRUE(late->Shown());
  // Collected again on the next run.
  level.f.Tap();
  level.RunToDeath();
  EXPECT_EQ(level.f.line->DiamondCount, 1);
}

TEST(CrownTest, RevivalIsAtTheNewestCrownAndAFourthCrownTakesTheLastSlot) {
  struct Case {
    const char* what;
    int crowns;
    int revivedAt;  // index of the crown the line stands on after the revival
    int count;      // CrownCount after the revival
  };
  const Case cases[] = {
      {"one", 1, 0, 0},
      {"two", 2, 1, 1},
      {"three", 3, 2, 2},
      {"four: the fourth replaced the third", 4, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrownLevel level(20.0f);
    std::vector<Crown*> crowns;
    for (int i = 0; i < c.crowns; ++i) crowns.push_back(level.AddCrown(2.0f + 3.0f * static_cast<float>(i)));
    level.Start();
    level.RunToDeath();
    EXPECT_EQ(level.f.line->CrownCount, std::min(c.crowns, 3));
    // Slots in the order of collection; the fourth crown takes the last slot.
    auto inSlot = [&](int slot) -> const vx::SceneObject* {
      const int crown = slot == 3 ? c.crowns : slot;
      return crown <= c.crowns && (slot < 3 || c.crowns >= 3) ? &crowns[static_cast<size_t>(crown - 1)]->Object()
                                                              : nullptr;
    };
    EXPECT_EQ(level.f.line->Crown1.Get(), inSlot(1));
    EXPECT_EQ(level.f.line->Crown2.Get(), inSlot(2));
    EXPECT_EQ(level.f.line->Crown3.Get(), inSlot(3));
    level.f.line->GameRevival();
    EXPECT_TRUE(vx::Approximately(level.f.line->GetTransform().Position(),
                                  crowns[static_cast<size_t>(c.revivedAt)]->GetTransform().Position()));
    EXPECT_EQ(level.f.line->CrownCount, c.count);
  }
}

TEST(CrownTest, WithoutAutoRecordTheDesignerValuesStand) {
  CrownLevel level;
  Crown* crown = level.AddCrown(3.0f);
  crown->AutoRecord = false;
  level.Start();
  level.RunToDeath();
  level.f.line->mainObjects.Percentage = 30;
  level.f.line->GameRevival();
  EXPECT_TRUE(vx::Approximately(level.f.line->mainObjects.Forward, {0, 0, 0}));
  EXPECT_TRUE(vx::Approximately(level.f.line->GetTransform().Forward(), vx::kForward));
  EXPECT_EQ(level.f.line->mainObjects.Percentage, 0);
  EXPECT_DOUBLE_EQ(level.f.line->start_audio->Time(), 0.0);
}

TEST(CrownTest, ARevivalDuringTheFlightDarkensFirstThenTheArrivalLightsTheIcon) {
  CrownLevel level(4.5f);  // the wall right behind the crown: death while the effect flies
  Crown* crown = level.AddCrown(3.0f);
  level.Start();
  level.RunToDeath();
  ASSERT_TRUE(CrownLevel::Field(*crown, "ParticleRunning"));
  level.f.line->GameRevival();
  level.f.Frame();
  EXPECT_TRUE(CrownLevel::Field(*crown, "ParticleRunning"));
  for (int i = 0; i < 120 && CrownLevel::Field(*crown, "ParticleRunning"); ++i) level.f.Frame();
  level.f.Frame(61);
  EXPECT_FLOAT_EQ(CrownLevel::OverlayAlpha(*crown), 1.0f);
}

TEST(CrownTest, GameRevivalWithoutACrownDoesNothing) {
  CrownLevel level;
  level.Start();
  level.RunToDeath();
  const vx::Vec3 where = level.f.line->GetTransform().Position();
  level.f.line->GameRevival();
  EXPECT_TRUE(level.f.line->Over);
  EXPECT_TRUE(level.f.line->Is_Stop);
  EXPECT_EQ(level.f.line->GetTransform().Position(), where);
}

TEST(CrownTest, SpinsFortyFiveDegreesASecondAboutItsOwnUpInEveryState) {
  CrownLevel level;
  Crown* waiting = level.AddCrown(30.0f);                  // off the line's reach
  Crown* collected = level.AddCrown(0.0f, nullptr, 0.0f);  // around the waiting line
  for (Crown* crown : {waiting, collected}) crown->GetTransform().SetLocalEuler({30, 0, 0});
  level.f.Frame(60);
  ASSERT_TRUE(CrownLevel::Field(*collected, "Get"));
  for (Crown* crown : {waiting, collected}) {
    const vx::Quat expected = vx::FromEuler({30, 0, 0}) * vx::FromEuler({0, 45, 0});
    EXPECT_NEAR(std::abs(glm::dot(expected, crown->GetTransform().LocalRotation())), 1.0f, 1e-5f);
    // Positive angle: local +z has turned towards local +x.
    const vx::Vec3 localForward = glm::inverse(vx::FromEuler({30, 0, 0})) * crown->GetTransform().Forward();
    EXPECT_GT(localForward.x, 0.7f);
  }
}

TEST(CrownTest, TheZoneIgnoresBodiesWithoutALineAndCallsItsCrownOnEveryEntryOfTheLine) {
  CrownLevel level;
  Crown* crown = level.AddCrown(30.0f);
  level.f.Frame();
  vx::SceneObject* piece = level.f.world.CreateObject("Line Body");
  piece->SetTag("LineTail");
  auto* body = piece->AddComponent<vx::BoxCollider>();
  CrownTrigger* zone = level.f.world.FindFirst<CrownTrigger>();
  ASSERT_EQ(zone->TargetCrown.Get(), crown);
  zone->OnTriggerEnter(*body);
  EXPECT_FALSE(CrownLevel::Field(*crown, "Get"));
  EXPECT_EQ(level.f.line->CrownCount, 0);
  EXPECT_EQ(level.Fired("OnPickGem"), 0);
  zone->OnTriggerEnter(*level.f.line->GetComponent<vx::BoxCollider>());
  EXPECT_TRUE(CrownLevel::Field(*crown, "Get"));
  // Every entry of the line fires the gem event and records the resume data
  // again; the crown is counted once.
  level.f.line->mainObjects.Percentage = 55;
  zone->OnTriggerEnter(*level.f.line->GetComponent<vx::BoxCollider>());
  EXPECT_EQ(level.Fired("OnPickGem"), 2);
  EXPECT_EQ(crown->RevivalPercentage, 55);
  EXPECT_EQ(level.f.line->CrownCount, 1);
}

// The first physics step comes before the crown's first tick: a line already
// standing in the zone then is still the crown's line, and collects it.
TEST(CrownTest, ALineInTheZoneAtTheFirstStepCollectsTheCrown) {
  CrownLevel level;
  Crown* crown = level.AddCrown(0.0f);  // around the waiting line
  level.f.world.FindFirst<CrownTrigger>()->GetTransform().SetPosition(crown->GetTransform().Position());
  level.f.Frame();
  EXPECT_TRUE(CrownLevel::Field(*crown, "Get"));
  EXPECT_EQ(level.f.line->CrownCount, 1);
  EXPECT_EQ(level.f.line->Crown1.Get(), &crown->Object());
}

TEST(CrownTest, TheZoneStaysOnItsCrownAndBringsItsOwnCollider) {
  CrownLevel level;
  vx::SceneObject* zone = level.f.world.CreateObject("Bare Zone");
  Crown* crown = level.AddCrown(30.0f);
  zone->AddComponent<CrownTrigger>()->TargetCrown = crown;
  EXPECT_EQ(zone->GetComponents<vx::Collider>().size(), 1u);
  level.f.Frame();
  EXPECT_TRUE(vx::Approximately(zone->GetTransform().Position(), {30, 1, 0}));
  // On its crown's world position, the crown placed in a moved group.
  vx::SceneObject* group = level.f.world.CreateObject("Course Group");
  group->GetTransform().SetPosition({-4, 2, 6});
  crown->Object().SetParent(group, true);
  crown->GetTransform().SetLocalPosition({1, 0, 1});
  level.f.Frame();
  EXPECT_TRUE(vx::Approximately(zone->GetTransform().Position(), {-3, 2, 7}));
  // The zone cannot lose its only collider while it needs it.
  vx::ErrorCapture errors;
  level.f.world.Destroy(*zone->GetComponent<vx::Collider>());
  level.f.Frame();
  EXPECT_EQ(zone->GetComponents<vx::Collider>().size(), 1u);
  EXPECT_EQ(errors.Lines().size(), 1u);
}

// What a pass of a path trigger shows: taken as the line reaches the trigger
// (before) and a third of a second after (after).
struct PassView {
  vx::Vec3 position, forward, turn1, turn2, gravity;
  float speed = 0.0f;
  bool shown = false, hidden = false;  // the two objects an activation switch flips
  float newestPiece = 0.0f;            // local z scale of the newest body piece
};

std::string Text(const vx::Vec3& v) { return testing::PrintToString(std::vector<float>{v.x, v.y, v.z}); }

void ExpectSamePass(const PassView& first, const PassView& second, bool comparePieces) {
  auto near = [](const vx::Vec3& a, const vx::Vec3& b) { return glm::distance(a, b) < 2e-3f; };
  EXPECT_TRUE(near(first.position, second.position)) << Text(first.position) << " then " << Text(second.position);
  EXPECT_TRUE(near(first.forward, second.forward)) << Text(first.forward) << " then " << Text(second.forward);
  EXPECT_TRUE(near(first.turn1, second.turn1));
  EXPECT_TRUE(near(first.turn2, second.turn2));
  EXPECT_TRUE(near(first.gravity, second.gravity)) << Text(first.gravity) << " then " << Text(second.gravity);
  EXPECT_FLOAT_EQ(first.speed, second.speed);
  EXPECT_EQ(first.shown, second.shown);
  EXPECT_EQ(first.hidden, second.hidden);
  if (comparePieces) {
    EXPECT_NEAR(first.newestPiece, second.newestPiece, 2e-3f);
  }
}

// A crown, then a path trigger past it; the line runs through both, is lost
// further on and revived at the crown: running on from there it must meet
// the trigger as it did the first time, and the trigger must act the same.
TEST(CrownTest, ARevivalGivesTheCourseBackAsItWasAtTheCrown) {
  struct Case {
    const char* what;
    std::function<void(CrownLevel&, vx::SceneObject&)> build;  // puts the trigger on the object at x = 6
    bool comparePieces = false;
  };
  const Case cases[] = {
      {"forced turn", [](CrownLevel&, vx::SceneObject& o) { o.AddComponent<ChangeDirection>(); }, true},
      {"45-degree turn", [](CrownLevel&, vx::SceneObject& o) { o.AddComponent<ChangeDirection>()->Turn45 = true; },
       true},
      {"speed", [](CrownLevel&, vx::SceneObject& o) { o.AddComponent<SpeedChanger>()->Speed = 4.8f; }},
      {"gravity",
       [](CrownLevel&, vx::SceneObject& o) {
         o.AddComponent<GravityChanger>()->Gravity = {0, -20, 0};
       }},
      {"heading pair",
       [](CrownLevel&, vx::SceneObject& o) {
         auto* pair = o.AddComponent<SetTurnForward>();
         pair->NewTurnFoward1 = {0, 45, 0};
         pair->NewTurnFoward2 = {0, -45, 0};
       }},
      {"jump", [](CrownLevel&, vx::SceneObject& o) { o.AddComponent<JumpTrigger>()->JumpPower = 5; }},
      {"teleport",
       [](CrownLevel&, vx::SceneObject& o) {
         auto* teleport = o.AddComponent<Teleport>();
         teleport->TeleportToObject = false;
         teleport->TeleportPosition = {20, 1, 6};
       }},
      {"activation switch",
       [](CrownLevel& level, vx::SceneObject& o) {
         vx::SceneObject* shown = level.f.world.CreateObject("Shown");
         vx::SceneObject* hidden = level.f.world.CreateObject("Hidden");
         hidden->SetActive(false);
         o.AddComponent<SetActive>()->Objects = {shown, hidden};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrownLevel level(200.0f);
    LineFixture& f = level.f;
    level.AddCrown(3.0f);
    {
      vx::World::BuildScope build(f.world);
      vx::SceneObject* o = f.world.CreateObject("Path Trigger");
      o->GetTransform().SetPosition({6, 1, 0});
      auto* box = o->AddComponent<vx::BoxCollider>();
      box->IsTrigger = true;
      box->Size = {1, 3, 3};
      c.build(level, *o);
    }
    auto object = [&](const char* name) {
      for (size_t i = 0; i < f.world.RootCount(); ++i)
        if (f.world.Root(i).Name() == name) return f.world.Root(i).ActiveSelf();
      return false;
    };
    auto view = [&] {
      PassView v;
      v.position = f.line->GetTransform().Position();
      v.forward = f.line->mainObjects.Forward;
      v.turn1 = f.line->mainObjects.TurnForward1;
      v.turn2 = f.line->mainObjects.TurnForward2;
      v.gravity = f.world.Get<vx::Physics>()->Gravity();
      v.speed = f.line->mainObjects.Speed;
      v.shown = object("Shown");
      v.hidden = object("Hidden");
      vx::SceneObject* newest = f.world.ObjectsWithTag("LineTail").FromEnd(0);
      v.newestPiece = newest ? newest->GetTransform().LocalScale().z : 0.0f;
      return v;
    };
    // Runs from the tap to the trigger and on; then the line is lost.
    auto pass = [&] {
      std::pair<PassView, PassView> seen;
      int frames = 0;
      for (; frames < 120 && f.line->GetTransform().Position().x < 4.9f; ++frames) f.Frame();
      EXPECT_LT(frames, 120) << "the line should have reached the trigger";
      seen.first = view();
      f.Frame(20);
      seen.second = view();
      f.Frame(70);
      f.line->GameOver(false, true);
      f.Frame();
      return seen;
    };
    level.Start();
    const auto first = pass();
    ASSERT_TRUE(f.line->Crown1);
    f.line->GameRevival();
    f.Frame();
    f.Tap();
    const auto second = pass();
    {
      SCOPED_TRACE("reaching the trigger");
      ExpectSamePass(first.first, second.first, false);
    }
    {
      SCOPED_TRACE("after it");
      ExpectSamePass(first.second, second.second, c.comparePieces);
    }
  }
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
