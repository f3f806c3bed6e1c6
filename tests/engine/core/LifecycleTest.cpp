/*
 * Drives a World frame by frame and compares the lines its recording components wrote to the
 * shared journal with the exact ones expected, so a missing, extra or misplaced hook fails a test.
 * Tests build, switch, destroy or copy objects, call Frame to let starts, ticks and pending
 * destruction happen, then read the journal, weak handles or the object count. Clearing the
 * journal midway drops the setup's lines.
 */
#include "TestComponents.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public testing::Test {
 protected:
  // The journal outlives each test's world, so lines left by an earlier test would break the exact
  // comparisons.
  void SetUp() override { Journal().clear(); }
  World world;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  SceneObject* o = world.CreateObject("a");
  o->AddComponent<Recorder>();
  EXPECT_EQ(Journal(), (Lines{"r:Create", "r:Enable"}));  // at once: the object is active
  world.Frame(1.0f / 60);
  world.Frame(1.0f / 60);
  EXPECT_EQ(Journal(), (Lines{"r:Create", "r:Enable", "r:Start", "r:Tick", "r:Late", "r:Tick", "r:Late"}));
  world.Destroy(*o);
  world.Frame(1.0f / 60);
  // Only the last two lines are checked: disabling comes right before destruction, by the end of
  // the frame after Destroy.
  EXPECT_EQ(Journal().back(), "r:Destroy");
  EXPECT_EQ(Journal()[Journal().size() - 2], "r:Disable");
}

TEST_F(LifecycleTest, TicksFollowPriorityThenCreationOrder) {
  // Made before "a", so the expected b-then-a order comes from creation, not from names.
  auto* b = world.CreateObject("b")->AddComponent<Recorder>();
  b->Label = "b";
  auto* a = world.CreateObject("a")->AddComponent<Recorder>();
  a->Label = "a";
  // Made last, yet its priority of -10 puts it first in both the tick and the late pass.
  auto* early = world.CreateObject("e")->AddComponent<EarlyRecorder>();
  early->Label = "e";
  world.Frame(1.0f / 60);
  Journal().clear();
  world.Frame(1.0f / 60);
  EXPECT_EQ(Journal(), (Lines{"e:Tick", "b:Tick", "a:Tick", "e:Late", "b:Late", "a:Late"}));
}

TEST_F(LifecycleTest, InactiveObjectsCreateOnlyAtFirstActivation) {
  SceneObject* parent = world.CreateObject("parent");
  parent->SetActive(false);
  SceneObject* child = world.CreateObject("child", parent);
  child->AddComponent<Recorder>();
  world.Frame(1.0f / 60);
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"r:Create", "r:Enable"}));
  // Toggling before the next frame repeats Enable but not Create, and Start is still owed once
  // that frame runs.
  parent->SetActive(false);
  parent->SetActive(true);
  world.Frame(1.0f / 60);
  EXPECT_EQ(Journal(), (Lines{"r:Create", "r:Enable", "r:Disable", "r:Enable", "r:Start", "r:Tick", "r:Late"}));
}

// Activating an ancestor wakes only what is active on its own: a child kept
// inactive stays out with its subtree, a disabled component stays disabled, and
// an object already marked for destruction does not come back.
TEST_F(LifecycleTest, ActivatingAnAncestorKeepsOwnFlags) {
  SceneObject* root = world.CreateObject("root");
  SceneObject* off = world.CreateObject("off", root);
  SceneObject* under = world.CreateObject("under", off);
  SceneObject* doomed = world.CreateObject("doomed", root);
  // Switched off before the recorder is added below it, so that recorder has not had its creation
  // hook when root comes back.
  off->SetActive(false);
  under->AddComponent<Recorder>()->Label = "under";
  auto* disabled = root->AddComponent<Recorder>();
  disabled->Label = "disabled";
  doomed->AddComponent<Recorder>()->Label = "doomed";
  disabled->SetEnabled(false);
  world.Frame(1.0f / 60);

  root->SetActive(false);
  world.Destroy(*doomed);
  Journal().clear();
  root->SetActive(true);
  EXPECT_FALSE(off->ActiveInHierarchy());
  EXPECT_FALSE(under->ActiveInHierarchy());
  EXPECT_FALSE(doomed->ActiveInHierarchy());
  EXPECT_TRUE(Journal().empty()) << testing::PrintToString(Journal());
  world.Frame(1.0f / 60);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "disabled:Tick"), 0);
}

// A component disabled before its first frame does not start, and one made
// during the ticks starts (next frame) before it first ticks.
TEST_F(LifecycleTest, StartComesBeforeTheFirstTickAndWaitsForEnabled) {
  auto* quiet = world.CreateObject("quiet")->AddComponent<Recorder>();
  quiet->Label = "quiet";
  quiet->SetEnabled(false);
  auto* maker = world.CreateObject("maker")->AddComponent<Ticker>();
  maker->OnTick = [&](Ticker& self) {
    world.CreateObject("made")->AddComponent<Recorder>()->Label = "made";
    self.OnTick = nullptr;
  };
  Journal().clear();
  // The maker ticks here and its new object gets Create and Enable at once, but no start or tick
  // until the next frame.
  world.Frame(1.0f / 60);
  // Labels are set after creation, so the made one reads "r" in its first two hooks.
  EXPECT_EQ(Journal(), (Lines{"r:Create", "r:Enable"}));
  world.Frame(1.0f / 60);
  EXPECT_EQ(Journal(), (Lines{"r:Create", "r:Enable", "made:Start", "made:Tick", "made:Late"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButStartsWhenFirstEnabled) {
  SceneObject* o = world.CreateObject("a");
  Recorder* r;
  {
    // The scope holds back the hooks until it closes, by which time the component is disabled;
    // added outside it, the recorder would have written r:Enable at once.
    World::BuildScope build(world);
    r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
  }
  world.Frame(1.0f / 60);
  EXPECT_EQ(Journal(), (Lines{"r:Create"}));
  r->SetEnabled(true);
  world.Frame(1.0f / 60);
  EXPECT_EQ(Journal(), (Lines{"r:Create", "r:Enable", "r:Start", "r:Tick", "r:Late"}));
}

TEST_F(LifecycleTest, DestroyDuringTicksTakesEffectAtFrameEnd) {
  // Created first, so it ticks before the victim and the mark lands ahead of the victim's tick.
  auto* killer = world.CreateObject("killer")->AddComponent<Ticker>();
  SceneObject* victim = world.CreateObject("victim");
  auto* r = victim->AddComponent<Recorder>();
  Weak<Recorder> weak(r);
  killer->OnTick = [&](Ticker&) {
    if (weak) world.Destroy(*victim);
  };
  world.Frame(1.0f / 60);
  // Marked before its own tick: it no longer ticks, but lives until the frame ends.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r:Tick"), 0);
  EXPECT_FALSE(weak);
  EXPECT_EQ(Journal().back(), "r:Destroy");
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsTree) {
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child", parent);
  child->AddComponent<Recorder>()->Label = "child";
  Weak<SceneObject> weakChild(child);
  world.Destroy(*parent, 0.5);
  // At 60 frames a second the 0.5 s delay is 30 frames: after 29 about 0.483 s have passed and the
  // child still lives, and the next frame ends it.
  for (int i = 0; i < 29; ++i) world.Frame(1.0f / 60);
  EXPECT_TRUE(weakChild);
  world.Frame(1.0f / 60);
  EXPECT_FALSE(weakChild);
  EXPECT_EQ(Journal().back(), "child:Destroy");
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, BuildScopeDefersHooksAndAbandonLeavesNothing) {
  {
    World::BuildScope build(world);
    SceneObject* o = world.CreateObject("built");
    o->AddComponent<Recorder>()->Label = "set before create";
    EXPECT_TRUE(Journal().empty());
  }
  EXPECT_EQ(Journal(), (Lines{"set before create:Create", "set before create:Enable"}));
  Journal().clear();
  {
    World::BuildScope build(world);
    SceneObject* o = world.CreateObject("refused");
    world.CreateObject("child", o)->AddComponent<Recorder>();
    world.CreateObject("tagged")->SetTag("Wall");
    build.Abandon();
  }
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_EQ(world.FirstWithTag("Wall"), nullptr);
  EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, ObjectsEnteringTogetherCreateByTypeOrderThenCreationOrder) {
  // FirstCreated has creation order -5, so f1 and f2 precede both recorders although a is made
  // first; within each type, creation order decides. Each component gets Create and Enable as a
  // pair before the next one's turn.
  const auto build = [&](SceneObject* parent) {
    SceneObject* root = world.CreateObject("root", parent);
    root->AddComponent<Recorder>()->Label = "a";
    SceneObject* child = world.CreateObject("child", root);
    child->AddComponent<FirstCreated>()->Label = "f1";
    child->AddComponent<Recorder>()->Label = "b";
    world.CreateObject("late", root)->AddComponent<FirstCreated>()->Label = "f2";
    return root;
  };
  SceneObject* built = nullptr;
  {
    // Without the scope each component would create as soon as it is added, before its label is
    // set.
    World::BuildScope scope(world);
    built = build(nullptr);
  }
  const Lines ordered = {"f1:Create", "f1:Enable", "f2:Create", "f2:Enable",
                         "a:Create",  "a:Enable",  "b:Create",  "b:Enable"};
  EXPECT_EQ(Journal(), ordered);

  // A copy enters as a whole too.
  Journal().clear();
  // The copy carries the labels before its hooks run, so it must write the very same lines.
  world.Copy(*built);
  EXPECT_EQ(Journal(), ordered);
}

}  // namespace
}  // namespace vx::test
