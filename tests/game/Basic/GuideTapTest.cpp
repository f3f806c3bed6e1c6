// Guide markers and their maker on the test line: hints that burst on a tap
// over them, autoplay needles that turn the line once, and the maker that
// drops a marker under the running, grounded line at each press.
#include "LineFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/Basic/GuideTap.h"
#include "game/Basic/GuideTapMaker.h"

#include <gtest/gtest.h>

namespace VornexTemplate::Basic::test {
namespace {

using vx::Vec3;

struct GuideCourse : LineFixture {
  GuideCourse() {
    effect = world.CreateTemplate("Tap Burst");
    marker = world.CreateTemplate("Guide");
    marker->AddComponent<vx::BoxCollider>()->IsTrigger = true;
    marker->AddComponent<GuideTap>()->PlayEffect = effect;
  }
  // A marker as the maker drops it: below the line's centre, local +z down.
  GuideTap* Marker(const Vec3& at, bool autoPlay) {
    marker->GetComponent<GuideTap>()->AutoPlay = autoPlay;
    vx::SceneObject* o = world.Copy(*marker, at, vx::FromEuler({90, 0, 0}));
    return o->GetComponent<GuideTap>();
  }
  void Run() {
    Frame(2);
    Tap();
  }
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (size_t i = 0; i < world.RootCount(); ++i) n += world.Root(i).Name() == name && !world.Root(i).IsDestroying();
    return n;
  }
  int Turns() const { return static_cast<int>(std::count(Fired().begin(), Fired().end(), "OnChangeDirection")); }
  vx::Collider& LineCollider() const { return *line->GetComponent<vx::Collider>(); }

  vx::SceneObject* effect = nullptr;
  vx::SceneObject* marker = nullptr;
};

TEST(GuideTapTest, ZoneIsAHintOrANeedleRewrittenEveryFrame) {
  GuideCourse c;
  // The template's own AutoPlay, as a designer leaves it: a hint.
  GuideTap* tap = c.world.Copy(*c.marker, {30, 0.55f, 30}, vx::FromEuler({90, 0, 0}))->GetComponent<GuideTap>();
  auto* zone = tap->GetComponent<vx::BoxCollider>();
  c.Frame();
  EXPECT_EQ(zone->Size, Vec3(1, 1, 1.5f));
  tap->AutoPlay = true;
  c.Frame();
  EXPECT_EQ(zone->Size, Vec3(0.001f, 0.001f, 1.5f));
  zone->Size = {5, 5, 5};
  c.Frame();
  EXPECT_EQ(zone->Size, Vec3(0.001f, 0.001f, 1.5f));

  // A needle dropped beside the waiting line, where a zone of the collider's
  // default size would reach it: it is a needle from the first physics step.
  const vx::Weak<vx::SceneObject> beside = &c.Marker({0.6f, 0.55f, 0.6f}, true)->Object();
  c.Frame(3);
  EXPECT_EQ(c.Turns(), 0);
  EXPECT_TRUE(beside);
}

TEST(GuideTapTest, AutoplayMarkerTurnsTheLineOnceAtItsCentreAndBursts) {
  for (const int fps : {60, 30}) {
    SCOPED_TRACE(fps);
    GuideCourse c;
    c.Marker({4, 0.55f, 0}, true);
    c.Run();
    for (int i = 0; i < 60 * 30 / fps && c.Turns() == 0; ++i) c.world.Frame(1.0f / static_cast<float>(fps));
    ASSERT_EQ(c.Turns(), 1);
    // Turned as its front crossed the needle: within one frame's travel past the front's touching it.
    const float x = c.line->GetTransform().Position().x;
    EXPECT_GT(x, 3.5f);
    EXPECT_LE(x, 3.5f + 12.0f / static_cast<float>(fps) + 1e-3f);
    EXPECT_EQ(c.line->mainObjects.Forward, Vec3(0, 0, 0));
    EXPECT_EQ(c.Count("Guide"), 0u);
    ASSERT_EQ(c.Count("Tap Burst"), 1u);
    EXPECT_EQ(c.world.FindObjectByName("Tap Burst")->GetTransform().Position(), Vec3(4, 0.55f, 0));
    c.Frame(60);
    EXPECT_EQ(c.Turns(), 1);
  }
}

TEST(GuideTapTest, AutoplayMarkerTurnsOnceHoweverManyReportsArriveBeforeItGoes) {
  GuideCourse c;
  GuideTap* tap = c.Marker({30, 0.55f, 30}, true);
  // On a moved, turned course piece: the burst takes the marker's world pose.
  vx::SceneObject* piece = c.world.CreateObject("Course Piece");
  piece->GetTransform().SetPosition({-5, 2, 3});
  piece->GetTransform().SetEuler({0, 90, 0});
  tap->Object().SetParent(piece);
  const vx::Transform& marker = tap->GetTransform();
  c.Run();
  for (int i = 0; i < 4; ++i) tap->OnTriggerStay(c.LineCollider());
  EXPECT_TRUE(tap->Done);
  EXPECT_EQ(c.Turns(), 1);
  ASSERT_EQ(c.Count("Tap Burst"), 1u);
  const vx::Transform& burst = c.world.FindObjectByName("Tap Burst")->GetTransform();
  EXPECT_LT(glm::distance(burst.Position(), marker.Position()), 1e-4f);
  EXPECT_LT(glm::distance(burst.Forward(), marker.Forward()), 1e-5f);
  EXPECT_LT(glm::distance(burst.Up(), marker.Up()), 1e-5f);
}

TEST(GuideTapTest, HintBurstsOnlyOnATapOverItAndNeverTurnsTheLineItself) {
  for (const bool space : {true, false}) {
    SCOPED_TRACE(space ? "space" : "pointer");
    GuideCourse c;
    const vx::Weak<vx::SceneObject> far = &c.Marker({30, 0.55f, 30}, false)->Object();
    const vx::Weak<vx::SceneObject> near = &c.Marker({6, 0.55f, 0}, false)->Object();
    c.Run();
    c.Frame(5);
    c.PressPointer();
    c.Frame();  // over neither: the line turns on its own, the markers stay
    EXPECT_EQ(c.Turns(), 1);
    EXPECT_EQ(c.Count("Guide"), 2u);
    c.line->ChangeDirection();  // back along +x, towards the near marker
    c.Frame(24);                // over it now, the pointer still held
    // Staying over it, even with the pointer held down, consumes nothing.
    EXPECT_EQ(c.Count("Guide"), 2u);
    c.ReleasePointer();
    c.Frame();
    EXPECT_EQ(c.Count("Guide"), 2u);
    const int before = c.Turns();
    if (space)
      c.PressSpace();
    else
      c.PressPointer();
    c.Frame();
    c.ReleasePointer();
    EXPECT_FALSE(near);  // gone at the end of that frame
    EXPECT_EQ(c.Count("Tap Burst"), 1u);
    EXPECT_EQ(c.Turns(), before + 1);  // the line's own turn for that press, and no other
    EXPECT_TRUE(far);
  }
}

TEST(GuideTapTest, BodiesWithoutALineNeverConsumeAMarker) {
  GuideCourse c;
  GuideTap* hint = c.Marker({30, 0.55f, 30}, false);
  GuideTap* needle = c.Marker({30, 0.55f, 34}, true);
  vx::Collider& stranger = *c.world.CreateObject("Die Cube")->AddComponent<vx::BoxCollider>();
  c.Run();
  c.PressPointer();
  c.Frame();
  hint->OnTriggerStay(stranger);
  needle->OnTriggerStay(stranger);
  EXPECT_FALSE(hint->Object().IsDestroying());
  EXPECT_FALSE(needle->Object().IsDestroying());
  EXPECT_FALSE(needle->Done);
  EXPECT_EQ(c.Count("Tap Burst"), 0u);
}

TEST(GuideTapTest, MakerDropsAMarkerUnderItselfAtEachPressOfARunningGroundedLine) {
  for (const bool autoPlay : {false, true}) {
    SCOPED_TRACE(autoPlay);
    GuideCourse c;
    c.marker->GetComponent<GuideTap>()->AutoPlay = autoPlay;
    vx::SceneObject* makerObject = c.world.CreateObject("Guide Maker", &c.line->Object());
    makerObject->GetTransform().SetLocalPosition({0, 0, 0.5f});
    auto* maker = makerObject->AddComponent<GuideTapMaker>();
    maker->GuideTap = c.marker;
    c.Frame(2);
    c.Tap();  // the start: nothing
    EXPECT_EQ(c.Count("Guide"), 0u);
    c.Frame(10);
    const Vec3 at = makerObject->GetTransform().Position();
    c.Tap();
    ASSERT_EQ(c.Count("Guide"), 1u);
    const vx::SceneObject* dropped = c.world.FindObjectByName("Guide");
    EXPECT_EQ(dropped->GetTransform().Position(), Vec3(at.x, at.y - 0.45f, at.z));
    EXPECT_NEAR(dropped->GetTransform().Forward().y, -1.0f, 1e-5f);  // local +z down
    EXPECT_NEAR(dropped->GetTransform().Up().z, 1.0f, 1e-5f);        // local +y along world +z
    EXPECT_EQ(dropped->GetComponent<GuideTap>()->AutoPlay, autoPlay);
    EXPECT_EQ(maker->Dropped(), std::vector<Vec3>{dropped->GetTransform().Position()});
    // The space key drops one too; a pointer held down drops one for its press only.
    c.PressSpace();
    c.Frame();
    c.PressPointer();
    c.Frame(4);
    c.ReleasePointer();
    EXPECT_EQ(maker->Dropped().size(), 3u);

    // Revived and waiting (not over, not started): the tap that starts the run again drops nothing.
    c.line->start = false;
    c.line->Over = false;
    c.line->Is_Stop = true;
    c.Frame();
    c.Tap();
    ASSERT_TRUE(c.line->start);
    EXPECT_EQ(maker->Dropped().size(), 3u);

    // In the air: nothing.
    c.line->GetTransform().SetPosition({0, 30, 0});
    c.Frame(3);
    ASSERT_TRUE(c.line->isFall);
    c.Tap();
    EXPECT_EQ(maker->Dropped().size(), 3u);
  }
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
