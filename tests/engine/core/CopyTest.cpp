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
  holder->Many = {tmplChild, outside};
  holder->OnPoke.AddListener(*inner, "Bump");
  holder->OnPoke.AddListener(*outsideRecorder, "Bump");

  // Templates take no part in the scene.
  EXPECT_TRUE(tmpl->IsTemplate() && tmplChild->IsTemplate());
  EXPECT_EQ(world.FirstWithTag("LineTail"), nullptr);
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

  copyHolder->OnPoke.Invoke();
  EXPECT_EQ(copyInner->Count, 1);
  EXPECT_EQ(inner->Count, 0);
  EXPECT_EQ(outsideRecorder->Count, 1);

  // The template stays as it was.
  EXPECT_EQ(holder->Object.Get(), tmplChild);
  EXPECT_FALSE(inner->Created());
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
      EXPECT_EQ(e.path + ": " + e.what(), message);
    }
  }
}

}  // namespace
}  // namespace vx::test
