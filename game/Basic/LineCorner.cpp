/*
 * Fills the notch at a bend with a second, purely visual object beside the new body piece. Lay
 * compares the two headings, builds the block from the piece's own transform and renderer, and
 * leaves a component on the piece with a weak handle to the block, so that destroying the piece
 * takes the block along.
 */
#include "game/Basic/LineCorner.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>

namespace VornexTemplate::Basic {

namespace {
// Headings closer than about half a degree count as one.
constexpr float kSameHeading = 0.99996f;
}  // namespace

VX_DEFINE_COMPONENT(LineCorner)
void LineCorner::Describe(vx::TypeBuilder<LineCorner>&) {}

void LineCorner::Lay(vx::SceneObject& piece, const vx::SceneObject& previous) {
  const vx::Transform& at = piece.GetTransform();
  if (glm::dot(at.Forward(), previous.GetTransform().Forward()) > kSameHeading) return;
  const auto* look = piece.GetComponent<vx::MeshRenderer>();
  if (!look) return;
  vx::SceneObject* block = piece.GetWorld().CreateObject("Line Corner");
  block->GetTransform().SetPositionAndRotation(at.Position(), at.Rotation());
  const vx::Vec3 size = at.LocalScale();
  // Width stands in for depth here, so the piece's own length along z never stretches the block.
  block->GetTransform().SetLocalScale({size.x, size.y, size.x});
  auto* drawn = block->AddComponent<vx::MeshRenderer>();
  drawn->mesh = look->mesh;
  drawn->material = look->DrawnMaterial();  // the piece's own copy, if it has one
  drawn->castShadows = look->castShadows;
  drawn->receiveShadows = look->receiveShadows;
  piece.AddComponent<LineCorner>()->block_ = block;
}

void LineCorner::OnDestroy() {
  if (vx::SceneObject* block = block_.Get()) GetWorld().Destroy(*block);
}

}  // namespace VornexTemplate::Basic
