// The required-component rule: a type declares a kind it needs on its object;
// adding the type adds one first when the object has none, and the last one of
// that kind cannot be destroyed while a component needing it lives.
#include "TestComponents.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

template <class T>
size_t CountOf(const SceneObject& o) {
  return o.GetComponents<T>().size();
}

TEST(RequiredComponentTest, AddingATypeAddsTheDefaultOfWhatItNeedsFirst) {
  World world;
  SceneObject* o = world.CreateObject("Zone");
  auto* needs = o->AddComponent<NeedsShape>();
  EXPECT_EQ(CountOf<Shape>(*o), 1u);
  EXPECT_NE(o->GetComponent<BoxShape>(), nullptr);
  EXPECT_TRUE(needs->shapeAtCreate);  // there before the creation hook ran
  EXPECT_EQ(o->Components().front()->Type().name, "BoxShape");
  // A second one needs nothing more.
  o->AddComponent<NeedsShape>();
  EXPECT_EQ(CountOf<Shape>(*o), 1u);
}

TEST(RequiredComponentTest, AnyComponentOfTheRequiredKindCounts) {
  World world;
  SceneObject* o = world.CreateObject("Zone");
  o->AddComponent<BallShape>()->Size = 3.0f;
  o->AddComponent<NeedsShape>();
  EXPECT_EQ(CountOf<Shape>(*o), 1u);
  EXPECT_EQ(o->GetComponent<Shape>()->Size, 3.0f);
}

TEST(RequiredComponentTest, RequirementsChainAndTemplatesCopyWhatTheyHold) {
  World world;
  SceneObject* t = world.CreateTemplate("Zone");
  t->AddComponent<NeedsNeeder>();
  EXPECT_EQ(CountOf<NeedsShape>(*t), 1u);
  EXPECT_EQ(CountOf<Shape>(*t), 1u);
  SceneObject* copy = world.Copy(*t);
  EXPECT_EQ(CountOf<NeedsShape>(*copy), 1u);
  EXPECT_EQ(CountOf<Shape>(*copy), 1u);
  EXPECT_TRUE(copy->GetComponent<NeedsShape>()->shapeAtCreate);
}

TEST(RequiredComponentTest, TheLastOfARequiredKindIsNotDestroyedWhileNeeded) {
  World world;
  SceneObject* o = world.CreateObject("Zone");
  auto* needs = o->AddComponent<NeedsShape>();
  auto* box = o->GetComponent<BoxShape>();
  {
    ErrorCapture errors;
    world.Destroy(*box);
    world.Frame(1.0f / 60);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(errors.Contains("cannot destroy BoxShape on \"Zone\": NeedsShape requires it")) << errors.Lines()[0];
  }
  EXPECT_EQ(o->GetComponent<BoxShape>(), box);

  // With a second shape there, either one may go, but not both: one already
  // on its way out no longer counts.
  o->AddComponent<BallShape>();
  world.Destroy(*box);
  {
    ErrorCapture errors;
    world.Destroy(*o->GetComponent<BallShape>());
    EXPECT_TRUE(errors.Contains("cannot destroy BallShape"));
  }
  world.Frame(1.0f / 60);
  EXPECT_EQ(o->GetComponent<BoxShape>(), nullptr);
  auto* ball = o->GetComponent<BallShape>();
  ASSERT_NE(ball, nullptr);

  // Once the needing component is on its way out, the shape may follow in the same frame.
  ErrorCapture errors;
  world.Destroy(*needs);
  world.Destroy(*ball);
  world.Frame(1.0f / 60);
  EXPECT_TRUE(errors.Lines().empty());
  EXPECT_TRUE(o->Components().empty());
}

}  // namespace
}  // namespace vx::test
