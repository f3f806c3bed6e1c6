/*
 * Builds small object trees in a World, copies them and checks that the copy is wired to itself
 * and not to its source. The recorders write their lifecycle calls to the shared Journal, which
 * outlives a World, so the copy tests clear it before they start and read it to see which
 * components were woken. The last test sets and reads component fields as JSON through the type's
 * layout, including the error text for bad input.
 */
#include "TestComponents.h"

#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

TEST(CopyTest, CopiesTreeFieldsAndRemapsInnerReferences) {
  Journal().clear();
  World world;
  SceneObject* outside = world.CreateObject("outside");
  auto* outsideRecorder = outside->AddComponent<Recorder>();

  SceneObject* tmpl = world.CreateTemplate("Tail");
  tmpl->SetTag("LineTail");
  tmpl->GetTransform().SetLocalScale({1, 1, 0.2f});
  SceneObject* tmplChild = world.CreateObject("Glow", tmpl);
  auto* inner = tmplChild->AddComponent<Recorder>();
  inner->Label = "inner";
  auto* holder = tmpl->AddComponent<RefHolder>();
  holder->Value = 7.0f;
  holder->Object = tmplChild;
  holder->Other = inner;
  // One reference inside the tree and one outside it, in the same list, so remapping has to be
  // decided element by element.
  holder->Many = {tmplChild, outside};
  holder->OnPoke.AddListener(*inner, "Bump");
  holder->OnPoke.AddListener(*outsideRecorder, "Bump");

  // Templates take no part in the scene.
  EXPECT_TRUE(tmpl->IsTemplate() && tmplChild->IsTemplate());
  EXPECT_EQ(world.FirstWithTag("LineTail"), nullptr);
  // The one found is outsideRecorder; the template's inner recorder is not counted.
  EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r:Create", "r:Enable"}));

  SceneObject* copy = world.Copy(*tmpl, {3, 0, 4}, FromEuler({0, 90, 0}));
  EXPECT_FALSE(copy->IsTemplate());
  EXPECT_EQ(copy->Tag(), "LineTail");
  EXPECT_EQ(world.FirstWithTag("LineTail"), copy);
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(3, 0, 4));
  EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3(1, 1, 0.2f));
  SceneObject* copyChild = copy->FindChild("Glow");
  ASSERT_NE(copyChild, nullptr);
  auto* copyHolder = copy->GetComponent<RefHolder>();
  auto* copyInner = copyChild->GetComponent<Recorder>();
  EXPECT_EQ(copyHolder->Value, 7.0f);
  EXPECT_EQ(copyHolder->Object.Get(), copyChild);
  EXPECT_EQ(copyHolder->Other.Get(), copyInner);
  EXPECT_EQ(copyHolder->Many[0].Get(), copyChild);
  EXPECT_EQ(copyHolder->Many[1].Get(), outside);  // outside the tree: unchanged
  EXPECT_EQ(copyInner->Label, "inner");
  EXPECT_EQ(Journal().back(), "inner:Enable");  // created before Copy returned

  // Listeners follow the same rule as references: the call reaches the copy's own recorder and the
  // shared outside one, and the template's count stays 0.
  copyHolder->OnPoke.Invoke();
  EXPECT_EQ(copyInner->Count, 1);
  EXPECT_EQ(inner->Count, 0);
  EXPECT_EQ(outsideRecorder->Count, 1);

  // The template stays as it was.
  EXPECT_EQ(holder->Object.Get(), tmplChild);
  EXPECT_FALSE(inner->Created());
}

// A copy keeps its parts' own active flags, lands at the world pose asked for
// under a moved parent, and leaves out what was marked for destruction.
TEST(CopyTest, CopyUnderAParentKeepsFlagsAndWorldPose) {
  Journal().clear();
  World world;
  SceneObject* tmpl = world.CreateTemplate("Effect");
  SceneObject* spark = world.CreateObject("Spark", tmpl);
  spark->AddComponent<Recorder>()->Label = "spark";
  spark->SetActive(false);
  SceneObject* live = world.CreateObject("live");
  live->AddComponent<Recorder>()->Label = "live";
  // No frame runs between this and the copy of live below, so the Ticker is still only marked when
  // that copy is made.
  world.Destroy(*live->AddComponent<Ticker>());

  SceneObject* holder = world.CreateObject("holder");
  holder->GetTransform().SetPosition({10, 0, 0});
  holder->GetTransform().SetEuler({0, 90, 0});
  // Drops what live's recorder logged on creation, so the empty journal below speaks for the
  // inactive copied spark alone.
  Journal().clear();
  // The position is in world space: under this parent it becomes local (-3, 2, -9). Taken as
  // local, (1, 2, 3) would land at (13, 2, -1). The turn costs some float precision, hence the
  // tolerance.
  SceneObject* copy = world.Copy(*tmpl, {1, 2, 3}, kIdentityRotation, holder);
  EXPECT_EQ(copy->Parent(), holder);
  EXPECT_LT(glm::distance(copy->GetTransform().Position(), Vec3(1, 2, 3)), 1e-4f);
  SceneObject* copySpark = copy->FindChild("Spark");
  ASSERT_NE(copySpark, nullptr);
  EXPECT_FALSE(copySpark->ActiveSelf());
  EXPECT_FALSE(copySpark->ActiveInHierarchy());
  EXPECT_TRUE(Journal().empty());

  SceneObject* liveCopy = world.Copy(*live);
  EXPECT_NE(liveCopy->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(liveCopy->GetComponent<Ticker>(), nullptr);
}

TEST(CopyTest, FieldsReadAndWriteThroughReflection) {
  World world;
  auto* r = world.CreateObject("a")->AddComponent<Recorder>();
  const ComponentType& type = Recorder::StaticType();
  ReadContext ctx;
  ReadRecord(type.layout, type.record(*r), Json{{"Label", "hello"}, {"Count", 3}}, ctx);
  EXPECT_EQ(r->Label, "hello");
  EXPECT_EQ(r->Count, 3);
  WriteContext out;
  // Whole-object equality, so an extra field in the output fails as well as a missing one.
  EXPECT_EQ(WriteRecord(type.layout, type.record(*r), out), (Json{{"Label", "hello"}, {"Count", 3}}));

  const std::pair<Json, std::string> bad[] = {
      {Json{{"Count", "three"}}, "Count: expected an integer, got a string"},
      {Json{{"Count", 2.5}}, "Count: expected an integer, got a number"},
      {Json{{"Nope", 1}}, "Nope: unknown field Nope"},
      // A name off by its case or a letter or two names the field meant.
      {Json{{"count", 1}}, "count: unknown field count; did you mean Count?"},
      {Json{{"Lable", 1}}, "Lable: unknown field Lable; did you mean Label?"},
  };
  for (const auto& [value, message] : bad) {
    try {
      ReadRecord(type.layout, type.record(*r), value, ctx);
      ADD_FAILURE() << "accepted " << value.dump();
    } catch (const FieldError& e) {
      // The path is joined in front of the message, which is why unknown fields show their name
      // twice.
      EXPECT_EQ(e.path + ": " + e.what(), message);
    }
  }
}

}  // namespace
}  // namespace vx::test
