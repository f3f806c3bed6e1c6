// The rules the core's comments state are checked where they are stated
// (VX_ASSERT): breaking one stops the program in debug and sanitizer builds.
// Release builds leave the checks out, and these tests with them.
#include "engine/core/Assert.h"
#include "engine/core/Reflection.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vx {
namespace {

// Runs `act` with its world from the tick of a component (while the world ticks).
class Actor : public Component {
  VX_COMPONENT(Actor)
 public:
  std::function<void(Actor&)> act;
  void Tick() override {
    if (act) act(*this);
  }
};
VX_DEFINE_COMPONENT(Actor)
void Actor::Describe(TypeBuilder<Actor>&) {}

class Module final : public Subsystem {};

void TickWith(std::function<void(Actor&)> act) {
  World world;
  SceneObject* object = world.CreateObject("actor");
  object->AddComponent<Actor>()->act = std::move(act);
  world.Frame(1.0f / 60.0f);
}

class AssertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VX_ASSERTS_ON) GTEST_SKIP() << "this build leaves VX_ASSERT out";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(AssertTest, ABrokenRuleStopsTheProgramNamingTheCondition) {
  const struct {
    const char* rule;
    std::function<void()> breakIt;
    const char* condition;
  } cases[] = {
      {"destroying at once while the world ticks",
       [] { TickWith([](Actor& a) { a.GetWorld().DestroyImmediate(a.Object()); }); }, "!ticking_"},
      {"a second subsystem of one type",
       [] {
         World world;
         world.AddSubsystem<Module>();
         world.AddSubsystem<Module>();
       },
       "contains"},
      {"following a handle whose target is gone",
       [] {
         World world;
         SceneObject* object = world.CreateObject("gone");
         const Weak<SceneObject> handle = object;
         world.DestroyImmediate(*object);
         static_cast<void>(handle->Name());
       },
       "target != nullptr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_DEATH(c.breakIt(), std::string("assertion failed: .*") + c.condition);
  }
}

// In every build: kept rules never stop anything, and the world says when it ticks.
TEST(WorldRules, KeptRulesRunOnAndTheWorldTicksOnlyInItsTicks) {
  World world;
  world.AddSubsystem<Module>();
  SceneObject* object = world.CreateObject("kept");
  const Weak<SceneObject> handle = object;
  EXPECT_EQ(&handle->GetTransform(), &object->GetTransform());
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(world.Ticking());
  world.DestroyImmediate(*object);  // between frames
  EXPECT_EQ(handle.Get(), nullptr);
  bool tickedWhileTicking = false;
  TickWith([&](Actor& a) { tickedWhileTicking = a.GetWorld().Ticking(); });
  EXPECT_TRUE(tickedWhileTicking);
}

}  // namespace
}  // namespace vx
