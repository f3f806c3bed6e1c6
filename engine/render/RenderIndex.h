// Internal to engine/render (MeshRenderer and the Renderer use it): the
// world's enabled mesh renderers, the still ones filed by their world bounds
// in a two-level grid, so that gathering a frame visits what may be seen and
// not the whole course.
#pragma once

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/render/Frustum.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vx {

class Mesh;
class MeshRenderer;

// Renderers are "still" (filed in the grid) or "walked" (looked at every
// frame, as all of them once were). A renderer is walked while it has no mesh
// to take bounds from and for kSettleFrames frames after its object (or an
// ancestor) last moved or was reparented; moves are reported through pose
// watching, so nothing polls the still ones. A still renderer whose mesh was
// swapped or edited is refiled when a frame finds it; one whose new mesh reaches
// out of the bounds it was filed with is found when those bounds are in view.
class RenderIndex final : public Subsystem, public PoseListener {
 public:
  static constexpr uint64_t kSettleFrames = 30;

  // The world's index (World::Require). Only worlds that draw have one
  // (vx::BuildWorld), so the renderers of the others cost nothing here.
  static RenderIndex& Of(World& world);

  // Files every renderer already enabled in `world`; later ones file themselves.
  explicit RenderIndex(World& world);
  ~RenderIndex() override;
  RenderIndex(const RenderIndex&) = delete;
  RenderIndex& operator=(const RenderIndex&) = delete;

  void Add(MeshRenderer& renderer);  // from MeshRenderer::OnEnable
  void Remove(MeshRenderer& renderer);
  void PoseChanged(SceneObject& moved) override;

  // One frame's candidates: every walked renderer and every still one filed in
  // a cell whose bounds meet one of `regions`, each once. Walked renderers that
  // have kept still long enough are filed first. Returns how many still
  // renderers were left out (all of them outside every region).
  size_t Collect(std::span<const Frustum> regions, std::vector<MeshRenderer*>& out);
  // A candidate whose mesh is not the one it was filed with is walked again.
  void CheckMesh(MeshRenderer& renderer);

  size_t StillCount() const { return stillCount_; }
  size_t WalkedCount() const { return walked_.size(); }

 private:
  struct Entry {
    MeshRenderer* renderer = nullptr;  // null while the slot is free
    const Mesh* mesh = nullptr;        // what the filed bounds were made for
    uint64_t meshVersion = 0;
    Vec3 lo{0.0f}, hi{0.0f};  // world bounds when filed
    uint64_t cell = 0;        // key of the cell it is filed in
    bool still = false;       // filed in the grid; otherwise in walked_
    uint64_t lastMoved = 0;   // frame of the last move
    uint32_t walkedAt = 0;    // index in walked_ while walked
  };
  struct Cell {
    Vec3 lo{0.0f}, hi{0.0f};  // bounds of what was filed since the cell was made; never shrinks
    std::vector<uint32_t> entries;
  };
  struct Block {
    Vec3 lo{0.0f}, hi{0.0f};
    std::vector<uint64_t> cells;
  };

  bool File(uint32_t id);  // false when it has nothing to take bounds from
  void Unfile(uint32_t id);
  void Walk(uint32_t id);
  void MarkMoved(uint32_t id);

  World& world_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> walked_;  // entry ids, in no order
  std::unordered_map<uint64_t, Cell> cells_;
  std::unordered_map<uint64_t, Block> blocks_;
  size_t stillCount_ = 0;
  uint64_t frame_ = 0;  // Collect calls so far
};

}  // namespace vx
