/*
 * Takes one material through two renderers: both draw the shared asset until one asks for its own
 * copy, whose edits then stay with it. Copying that object copies its material too, and setting a
 * shared material drops the renderer's own one.
 */
#include "engine/core/World.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(Material, SharedUntilARendererTakesItsOwnCopy) {
  World world;
  Material shared("floor");
  shared.color = {0.2f, 0.4f, 0.6f, 1.0f};
  auto make = [&](const char* name) {
    auto* r = world.CreateObject(name)->AddComponent<MeshRenderer>();
    r->mesh = BuiltinMesh("Cube");
    r->material = &shared;
    return r;
  };
  MeshRenderer* a = make("a");
  MeshRenderer* b = make("b");

  shared.color.r = 0.9f;  // a change to the shared asset shows on both
  EXPECT_FLOAT_EQ(a->DrawnMaterial()->color.r, 0.9f);
  EXPECT_FLOAT_EQ(b->DrawnMaterial()->color.r, 0.9f);

  // The copy is taken after red went to 0.9, so it starts with red 0.9 and green 0.4; raising its
  // green to 1 must leave 0.4 in the shared asset.
  Material* own = a->OwnMaterial();
  ASSERT_NE(own, &shared);
  EXPECT_EQ(a->OwnMaterial(), own) << "the copy is made once";
  own->color.g = 1.0f;
  EXPECT_FLOAT_EQ(shared.color.g, 0.4f);
  EXPECT_FLOAT_EQ(b->DrawnMaterial()->color.g, 0.4f);
  EXPECT_FLOAT_EQ(own->color.r, 0.9f) << "the copy starts from the shared values";

  // Copying the object gives the copy its own material with the same values, not a shared one.
  MeshRenderer* copied = world.Copy(a->Object())->GetComponent<MeshRenderer>();
  ASSERT_TRUE(copied != nullptr && copied->HasOwnMaterial());
  EXPECT_NE(copied->DrawnMaterial(), own);
  EXPECT_FLOAT_EQ(copied->DrawnMaterial()->color.g, 1.0f);

  a->SetSharedMaterial(&shared);
  EXPECT_FALSE(a->HasOwnMaterial());
  EXPECT_EQ(a->DrawnMaterial(), &shared);

  // With no material set there is nothing to copy, so the request gives null.
  MeshRenderer* none = world.CreateObject("none")->AddComponent<MeshRenderer>();
  EXPECT_EQ(none->OwnMaterial(), nullptr);
}

}  // namespace
}  // namespace vx
