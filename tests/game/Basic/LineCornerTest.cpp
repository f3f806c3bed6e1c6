// The corner blocks where the line body turns: laid only at turns, drawn only,
// gone with their piece, and, drawn from above, a turn of the body with no
// background showing inside its outline.
#include "LineFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenFixture.h"
#include "game/Basic/LineCorner.h"

#include <gtest/gtest.h>

#include <vector>

namespace VornexTemplate::Basic::test {
namespace {

using vx::Vec3;

std::vector<vx::SceneObject*> Corners(vx::World& world) {
  std::vector<vx::SceneObject*> found;
  for (const auto* c : world.FindAll<LineCorner>())
    if (c->Block()) found.push_back(c->Block());
  return found;
}

// A body template that is drawn, as every level's is.
struct DrawnLine {
  LineFixture f;
  vx::Material look{"line"};
  explicit DrawnLine(bool unlit = false) {
    look.unlit = unlit;
    auto* r = f.tail->AddComponent<vx::MeshRenderer>();
    r->mesh = vx::BuiltinMesh("Cube");
    r->material = &look;
    f.Frame(2);  // resting on the floor
    f.Tap();
    f.Frame();
  }
};

TEST(LineCornerTest, OnlyTurnsGetACornerAndItIsDrawnOnlyAndGoesWithItsPiece) {
  DrawnLine d;
  LineFixture& f = d.f;
  f.Frame(20);
  EXPECT_TRUE(Corners(f.world).empty()) << "the first piece turns off nothing";
  // A new piece on the same heading (as every new contact lays) meets the last end to end.
  f.line->CreateLineBody();
  f.Frame(5);
  EXPECT_TRUE(Corners(f.world).empty());

  const Vec3 turnAt = f.line->GetTransform().Position();
  const size_t pieces = f.BodyPieces();
  f.Tap();
  f.Frame(10);
  const auto corners = Corners(f.world);
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_EQ(f.BodyPieces(), pieces + 1) << "the corner is no body piece";
  const vx::SceneObject& corner = *corners[0];
  const vx::Transform& piece = f.line->LineBody->GetTransform();
  EXPECT_LT(glm::distance(corner.GetTransform().Position(), turnAt), 1e-3f);
  EXPECT_LT(glm::distance(corner.GetTransform().Forward(), piece.Forward()), 1e-4f);
  EXPECT_EQ(corner.GetTransform().LocalScale(), Vec3(1, 1, 1)) << "the body's width, square";
  EXPECT_FALSE(corner.CompareTag("LineTail"));
  EXPECT_EQ(corner.GetComponent<vx::BoxCollider>(), nullptr);
  ASSERT_NE(corner.GetComponent<vx::MeshRenderer>(), nullptr);
  EXPECT_EQ(corner.GetComponent<vx::MeshRenderer>()->material.Get(), &d.look);

  // The trim after a 45-degree turn still takes the two newest pieces.
  const float newest = piece.LocalScale().z;
  f.line->EndTurn();
  EXPECT_FLOAT_EQ(piece.LocalScale().z, newest - 0.585f);
  EXPECT_EQ(corner.GetTransform().LocalScale(), Vec3(1, 1, 1));

  // Whatever destroys the body (a revival destroys every piece) takes the corners too.
  for (vx::SceneObject* p : f.world.ObjectsWithTag("LineTail").ToVector()) f.world.Destroy(*p);
  f.Frame();
  EXPECT_TRUE(f.world.FindAll<LineCorner>().empty());
  EXPECT_EQ(f.world.FindObjectByName("Line Corner"), nullptr);
}

class LineCornerPicture : public vx::testing::OffscreenTest {};

// From straight above, every pixel inside the turned body's outline is body:
// without the corner the quarter of the head's square outside the bend shows
// the background. At the default quality level, edges multisampled.
TEST_F(LineCornerPicture, NoBackgroundShowsInsideATurnOfTheBody) {
  DrawnLine d(true);
  LineFixture& f = d.f;
  f.Frame(25);
  const Vec3 corner = f.line->GetTransform().Position();
  f.Tap();
  f.Frame(25);
  const Vec3 head = f.line->GetTransform().Position();
  ASSERT_GT(corner.x, 2.0f);
  ASSERT_GT(head.z - corner.z, 2.0f);

  vx::SceneObject* eye = f.world.CreateObject("Camera");
  eye->GetTransform().SetPosition({corner.x, 10, corner.z});
  eye->GetTransform().SetEuler({90, 0, 0});  // looking down, +z up the picture
  auto* camera = eye->AddComponent<vx::Camera>();
  camera->clearFlags = vx::ClearMode::SolidColor;
  const vx::Color background{0.1f, 0.2f, 0.3f, 1.0f};
  camera->backgroundColor = background;
  camera->orthographic = true;
  camera->orthographicSize = 3.0f;
  // The line's world has no quality settings of its own: the default level
  // draws it. It did not draw until now: its render index files what is there.
  f.world.AddSubsystem<vx::RenderIndex>(f.world);
  GetRenderer().Render(f.world, kWidth, kHeight);
  const vx::testing::Pixels p{kWidth, kHeight, GetRenderer().ReadPixels()};

  // The outline: the old arm up to half a width past the corner, the new arm
  // from half a width before it, each a width wide; a margin keeps clear of
  // the outline's own smoothed edge.
  struct Arm {
    float x0, x1, z0, z1;
  };
  const float half = 0.5f, margin = 0.12f;
  const Arm arms[] = {{corner.x - 4.0f, corner.x + half, corner.z - half, corner.z + half},
                      {corner.x - half, corner.x + half, corner.z - half, head.z}};
  int inside = 0, showing = 0;
  for (const Arm& a : arms)
    for (float x = a.x0 + margin; x <= a.x1 - margin; x += 0.05f)
      for (float z = a.z0 + margin; z <= a.z1 - margin; z += 0.05f) {
        const Vec3 vp = camera->WorldToViewportPoint({x, 1.5f, z});
        if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) continue;
        ++inside;
        if (vx::testing::Pixels::Distance(p.AtFraction(vp.x, 1.0f - vp.y), background) < 0.5f) ++showing;
      }
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(showing, 0);
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
