#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/NotCopied.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>

namespace vx {

// Draws a mesh with a material at its object's pose while enabled.
class MeshRenderer : public Component {
  VX_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  // A copy shares the shared material and gets its own copy of an own material.
  MeshRenderer(const MeshRenderer& other);

  Weak<Mesh> mesh;
  Weak<Material> material;  // the shared material
  bool castShadows = true;
  bool receiveShadows = true;

  // This renderer's own copy of the shared material, made on first use, so
  // colour changes reach this renderer only. nullptr when there is no material.
  Material* OwnMaterial();
  bool HasOwnMaterial() const { return own_ != nullptr; }
  // What is drawn: the own copy if one was made, else the shared material.
  Material* DrawnMaterial() const { return own_ ? own_.get() : material.Get(); }
  // Replaces the shared material and drops any own copy.
  void SetSharedMaterial(Material* shared);

  // Joins and leaves the world's index of what may be drawn (once a renderer has drawn the world).
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderIndex;
  std::unique_ptr<Material> own_;
  NotCopied<uint32_t> indexSlot_;  // slot + 1 in the world's RenderIndex; 0 while not in it
};

}  // namespace vx
