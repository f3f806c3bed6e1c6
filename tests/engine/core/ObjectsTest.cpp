#include "TestComponents.h"

#include "engine/core/Log.h"

#include "support/VecNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vx::test {
namespace {

TEST(TransformTest, TranslateAndRotateUseOwnAxes) {
  World world;
  Transform& t = world.CreateObject("line")->GetTransform();
  t.SetEuler({0, 90, 0});
  t.Translate({0, 0, 2});  // forward is +x now
  EXPECT_THAT(t.Position(), VecNear({2, 0, 0}));
  t.Rotate({0, -90, 0});
  EXPECT_THAT(t.Forward(), VecNear({0, 0, 1}));
  t.SetLocalScale({1, 1, 3});
  t.Translate({0, 0, 1});  // scale does not stretch a translation
  EXPECT_THAT(t.Position(), VecNear({2, 0, 1}));
}

TEST(TransformTest, ChildrenFollowParentsAndReparentingKeepsWorldPose) {
  World world;
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child");
  child->GetTransform().SetPosition({1, 2, 3});
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetEuler({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});

  child->SetParent(parent);
  EXPECT_THAT(child->GetTransform().Position(), VecNear({1, 2, 3}));
  EXPECT_THAT(child->GetTransform().WorldScale(), VecNear({1, 1, 1}));
  parent->GetTransform().TranslateWorld({0, 5, 0});
  EXPECT_THAT(child->GetTransform().Position(), VecNear({1, 7, 3}));

  parent->DetachChildren();
  EXPECT_EQ(child->Parent(), nullptr);
  EXPECT_EQ(parent->ChildCount(), 0u);
  EXPECT_THAT(child->GetTransform().Position(), VecNear({1, 7, 3}));
  EXPECT_THAT(child->GetTransform().LocalScale(), VecNear({1, 1, 1}));
}

// Rotations compose parent first and turn about the object's own axes; a world
// rotation set under a turned parent reads back as set.
TEST(TransformTest, RotationsComposeThroughParentsAndOwnAxes) {
  World world;
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child", parent);
  parent->GetTransform().SetEuler({0, 90, 0});
  child->GetTransform().SetLocalEuler({30, 0, 0});
  // Pitched down about its own x, then turned with the parent: forward leans to +x.
  const float s = std::sin(glm::radians(30.0f)), c = std::cos(glm::radians(30.0f));
  EXPECT_THAT(child->GetTransform().Forward(), VecNear({c, -s, 0}));

  const Quat wanted = FromEuler({10, 200, 5});
  child->GetTransform().SetRotation(wanted);
  EXPECT_THAT(child->GetTransform().Rotation() * kForward, VecNear(wanted * kForward));
  EXPECT_THAT(child->GetTransform().Rotation() * kUp, VecNear(wanted * kUp));

  Transform& t = world.CreateObject("turned")->GetTransform();
  t.SetEuler({0, 90, 0});
  t.Rotate({30, 0, 0});  // about its own x, now the world's -z
  EXPECT_THAT(t.Forward(), VecNear({c, -s, 0}));
}

TEST(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  World world;
  ErrorCapture errors;
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b", a);
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_TRUE(errors.Contains("descendant"));
}

// Records which objects were reported moved.
struct MoveLog final : PoseListener {
  std::vector<std::string> moved;
  void PoseChanged(SceneObject& object) override { moved.push_back(object.Name()); }
};

// A watched object's world pose changes are reported at once, whoever causes
// them; objects with nothing watched in their subtree are never reported.
TEST(TransformTest, WatchedPoseChangesAreReportedAtOnce) {
  World world;
  MoveLog log;
  world.AddPoseListener(log);
  SceneObject* course = world.CreateObject("course");
  SceneObject* tile = world.CreateObject("tile", course);
  SceneObject* other = world.CreateObject("other");
  SceneObject* camera = world.CreateObject("camera");
  tile->WatchPose();
  EXPECT_TRUE(course->SubtreeWatched());
  EXPECT_FALSE(other->SubtreeWatched());

  tile->GetTransform().SetLocalScale({2, 2, 2});
  course->GetTransform().SetPosition({0, 5, 0});
  camera->GetTransform().SetPosition({1, 1, 1});  // nothing watched there
  EXPECT_EQ(log.moved, (std::vector<std::string>{"tile", "course"}));

  // Reparented without keeping its pose: reported, and the count moves with it.
  log.moved.clear();
  tile->SetParent(other, false);
  EXPECT_EQ(log.moved, (std::vector<std::string>{"tile"}));
  EXPECT_FALSE(course->SubtreeWatched());
  EXPECT_TRUE(other->SubtreeWatched());
  log.moved.clear();
  course->GetTransform().SetPosition({0, 0, 0});
  other->GetTransform().SetPosition({0, 1, 0});
  EXPECT_EQ(log.moved, (std::vector<std::string>{"other"}));

  tile->UnwatchPose();
  log.moved.clear();
  tile->GetTransform().SetPosition({3, 0, 0});
  other->GetTransform().SetPosition({0, 2, 0});
  EXPECT_TRUE(log.moved.empty());
  EXPECT_FALSE(other->SubtreeWatched());
  world.RemovePoseListener(log);
}

TEST(RegistryTest, LookupsFollowCreateDestroyTagAndActivation) {
  World world;
  SceneObject* first = world.CreateObject("first");
  SceneObject* second = world.CreateObject("second");
  SceneObject* third = world.CreateObject("third");
  for (SceneObject* o : {first, second, third}) o->SetTag("LineTail");
  auto tails = world.ObjectsWithTag("LineTail");
  EXPECT_EQ(tails.ToVector(), (std::vector<SceneObject*>{first, second, third}));
  EXPECT_EQ(tails.FromEnd(0), third);
  EXPECT_EQ(tails.FromEnd(1), second);

  second->SetTag("Wall");
  EXPECT_EQ(tails.ToVector(), (std::vector<SceneObject*>{first, third}));
  EXPECT_EQ(world.FirstWithTag("Wall"), second);
  first->SetActive(false);
  EXPECT_EQ(tails.ToVector(), (std::vector<SceneObject*>{third}));
  first->SetActive(true);

  auto* r1 = first->AddComponent<Recorder>();
  auto* r3 = third->AddComponent<Recorder>();
  EXPECT_EQ(world.FindFirst<Recorder>(), r1);
  first->SetActive(false);
  EXPECT_EQ(world.FindFirst<Recorder>(), r3);
  EXPECT_EQ(world.FindAll<Recorder>(), (std::vector<Recorder*>{r3}));
  EXPECT_EQ(world.FindFirst<EarlyRecorder>(), nullptr);  // exact type only

  world.Destroy(*third);
  EXPECT_EQ(world.FindFirst<Recorder>(), nullptr);  // marked objects are out at once
  EXPECT_TRUE(tails.Empty());
  world.Frame(1.0f / 60);
  EXPECT_EQ(world.ObjectCount(), 2u);

  // Many destroys force compaction; order must survive it.
  std::vector<SceneObject*> made;
  for (int i = 0; i < 200; ++i) {
    made.push_back(world.CreateObject("t"));
    made.back()->SetTag("LineTail");
  }
  for (int i = 0; i < 200; i += 2) world.Destroy(*made[i]);
  world.Frame(1.0f / 60);
  std::vector<SceneObject*> expected;
  for (int i = 1; i < 200; i += 2) expected.push_back(made[i]);
  EXPECT_EQ(world.ObjectsWithTag("LineTail").ToVector(), expected);
  world.Destroy(*made[199]);
  world.Frame(1.0f / 60);
  EXPECT_EQ(world.ObjectsWithTag("LineTail").FromEnd(0), made[197]);
}

TEST(RegistryTest, AComponentViewKeptAcrossFramesSeesWhatIsLiveWhenWalked) {
  World world;
  auto names = [](const ComponentView<Recorder>& view) {
    std::vector<std::string> out;
    for (Recorder& r : view) out.push_back(r.Label);
    return out;
  };
  // Taken before the type was ever used.
  const ComponentView<Recorder> view = world.ComponentsOf<Recorder>();
  EXPECT_EQ(view.Count(), 0u);
  SceneObject* a = world.CreateObject("a");
  a->AddComponent<Recorder>()->Label = "a";
  SceneObject* b = world.CreateObject("b");
  b->AddComponent<Recorder>()->Label = "b";
  world.CreateObject("c")->AddComponent<Recorder>()->Label = "c";
  world.CreateObject("early")->AddComponent<EarlyRecorder>();  // another exact type
  EXPECT_EQ(names(view), (std::vector<std::string>{"a", "b", "c"}));
  b->SetActive(false);
  world.Destroy(*a);
  EXPECT_EQ(names(view), (std::vector<std::string>{"c"}));
  world.Frame(1.0f / 60);
  b->SetActive(true);
  EXPECT_EQ(names(view), (std::vector<std::string>{"b", "c"}));
}

TEST(RegistryTest, ChildByNameAndComponentsOfObject) {
  World world;
  SceneObject* root = world.CreateObject("root");
  SceneObject* child = world.CreateObject("Icon", root);
  world.CreateObject("Other", root);
  EXPECT_EQ(root->FindChild("Icon"), child);
  EXPECT_EQ(root->FindChild("Missing"), nullptr);
  auto* r = child->AddComponent<EarlyRecorder>();
  EXPECT_EQ(child->GetComponent<Recorder>(), r);  // derived types count on an object
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);

  // What is marked for destruction is gone for look-ups at once.
  auto* ticker = child->AddComponent<Ticker>();
  world.Destroy(*ticker);
  EXPECT_FALSE(ticker->IsActiveAndEnabled());
  EXPECT_EQ(child->GetComponent<Ticker>(), nullptr);
  EXPECT_EQ(child->GetComponent(Ticker::StaticType()), nullptr);
  world.Destroy(*child);
  EXPECT_EQ(root->FindChild("Icon"), nullptr);
}

// Moving an object under an inactive parent takes it out of the scene with its
// components; moving it back brings them back.
TEST(RegistryTest, ReparentingFollowsTheNewParentsActivation) {
  Journal().clear();
  World world;
  SceneObject* hidden = world.CreateObject("hidden");
  hidden->SetActive(false);
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<Recorder>();
  o->SetParent(hidden);
  EXPECT_FALSE(o->ActiveInHierarchy());
  EXPECT_EQ(world.FindFirst<Recorder>(), nullptr);
  o->SetParent(nullptr);
  EXPECT_TRUE(o->ActiveInHierarchy());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r:Create", "r:Enable", "r:Disable", "r:Enable"}));
}

TEST(HandleTest, WeakHandlesReadNoneAfterDestructionAndSlotReuse) {
  World world;
  SceneObject* o = world.CreateObject("a");
  Weak<SceneObject> weak(o);
  world.DestroyImmediate(*o);
  EXPECT_FALSE(weak);
  SceneObject* reused = world.CreateObject("b");  // likely takes the freed slot
  EXPECT_FALSE(weak);
  EXPECT_EQ(Weak<SceneObject>(reused).Get(), reused);
}

}  // namespace
}  // namespace vx::test
