/*
 * Ties a mesh renderer to its world's RenderIndex and manages its private material. Enabling and
 * disabling add and remove it there. The private copy, once made, is kept until SetSharedMaterial
 * drops it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/RenderIndex.h"

namespace vx {

VX_DEFINE_COMPONENT(MeshRenderer)

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

// indexSlot_ is left out of the list, so a copy starts outside the index even when the original is
// in it.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      material(other.material),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      own_(other.own_ ? std::make_unique<Material>(*other.own_) : nullptr) {}

Material* MeshRenderer::OwnMaterial() {
  if (!own_) {
    Material* shared = material.Get();
    if (!shared) return nullptr;
    own_ = std::make_unique<Material>(*shared);
  }
  return own_.get();
}

void MeshRenderer::OnEnable() {
  // Get finds nothing until the index exists; RenderIndex::Of then gathers the renderers already
  // enabled.
  if (RenderIndex* index = GetWorld().Get<RenderIndex>()) index->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (RenderIndex* index = GetWorld().Get<RenderIndex>()) index->Remove(*this);
}

void MeshRenderer::SetSharedMaterial(Material* shared) {
  material = shared;
  own_.reset();
}

}  // namespace vx
