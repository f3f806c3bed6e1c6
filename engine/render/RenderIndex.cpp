/*
 * Splits a world's mesh renderers between a walked list and a two-level hash grid, and answers
 * which of them a frame has to look at. Add tries File first and falls back to Walk; a reported
 * move goes through PoseChanged to MarkMoved, which pulls a filed entry back to the walked list.
 * Collect advances the frame count, files entries that have settled, then narrows from blocks to
 * cells to entries. An id indexes entries_ for as long as its renderer is indexed, and the entry
 * sits in exactly one of the two sets.
 */
#include "engine/render/RenderIndex.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// A cell is a few dozen floor tiles across; a block of 8 × 8 × 8 cells is what
// a frame tests first, so empty space and far stretches of course are passed
// over a block at a time.
constexpr float kCellSize = 16.0f;
constexpr int kBlockShift = 3;
// Cell coordinates are packed 21 bits per axis; farther cells share the outermost one.
constexpr int kCellLimit = (1 << 20) - 1;

// Clamped while still a float, because converting an out-of-range float to int is undefined. Floor
// keeps negatives apart from zero: -0.5 falls in cell -1, 20 in cell 1.
int CellOf(float coordinate) {
  const float cell = std::floor(coordinate / kCellSize);
  if (cell <= -static_cast<float>(kCellLimit)) return -kCellLimit;
  if (cell >= static_cast<float>(kCellLimit)) return kCellLimit;
  return static_cast<int>(cell);
}

// The offset makes each coordinate positive before packing: cell 0 becomes 1048576 and the lowest,
// -1048575, becomes 1, so 21 bits hold it and Unpack can reverse it.
uint64_t Key(const glm::ivec3& cell) {
  const auto pack = [](int v) { return static_cast<uint64_t>(v + kCellLimit + 1) & 0x1fffffu; };
  return pack(cell.x) | (pack(cell.y) << 21) | (pack(cell.z) << 42);
}

glm::ivec3 Unpack(uint64_t key) {
  const auto unpack = [](uint64_t v) { return static_cast<int>(v & 0x1fffffu) - kCellLimit - 1; };
  return {unpack(key), unpack(key >> 21), unpack(key >> 42)};
}

bool Meets(std::span<const Frustum> regions, const Vec3& lo, const Vec3& hi) {
  const Vec3 centre = (lo + hi) * 0.5f, extents = (hi - lo) * 0.5f;
  for (const Frustum& f : regions)
    if (f.Overlaps(centre, extents)) return true;
  return false;
}

}  // namespace

RenderIndex& RenderIndex::Of(World& world) { return world.Require<RenderIndex>(); }

RenderIndex::RenderIndex(World& world) : world_(world) {
  world_.AddPoseListener(*this);
  for (MeshRenderer* r : world.FindAll<MeshRenderer>())
    if (r->IsActiveAndEnabled()) Add(*r);
}

RenderIndex::~RenderIndex() {
  for (Entry& e : entries_)
    if (e.renderer) {
      e.renderer->Object().UnwatchPose();
      *e.renderer->indexSlot_ = 0;
    }
  world_.RemovePoseListener(*this);
}

void RenderIndex::Add(MeshRenderer& renderer) {
  // Slot 0 means not indexed; otherwise the slot holds id + 1, so id 0 stays distinguishable.
  if (*renderer.indexSlot_ != 0) return;
  uint32_t id = 0;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  entries_[id] = Entry{};
  entries_[id].renderer = &renderer;
  entries_[id].lastMoved = frame_;
  *renderer.indexSlot_ = id + 1;
  renderer.Object().WatchPose();
  // A new renderer with a mesh is most likely placed for good (a laid piece, a
  // loaded scene); if it moves on, the move walks it again.
  if (!File(id)) Walk(id);
}

void RenderIndex::Remove(MeshRenderer& renderer) {
  if (*renderer.indexSlot_ == 0) return;
  const uint32_t id = *renderer.indexSlot_ - 1;
  Entry& e = entries_[id];
  if (e.still) {
    Unfile(id);
  } else {
    // The last walked id fills the gap and its walkedAt is corrected, so removal needs no search.
    const uint32_t last = walked_.back();
    walked_[e.walkedAt] = last;
    entries_[last].walkedAt = e.walkedAt;
    walked_.pop_back();
  }
  renderer.Object().UnwatchPose();
  *renderer.indexSlot_ = 0;
  // Clears the renderer pointer, so the destructor passes over the free slot.
  e = Entry{};
  free_.push_back(id);
}

void RenderIndex::PoseChanged(SceneObject& moved) {
  if (!moved.SubtreeWatched()) return;
  // By exact type, as the renderers' registry counts them: cheaper than a cast on every move.
  for (const auto& component : moved.Components())
    if (&component->Type() == &MeshRenderer::StaticType())
      if (const auto* r = static_cast<const MeshRenderer*>(component.get()); *r->indexSlot_ != 0)
        MarkMoved(*r->indexSlot_ - 1);
  for (size_t i = 0; i < moved.ChildCount(); ++i) PoseChanged(moved.Child(i));
}

void RenderIndex::MarkMoved(uint32_t id) {
  Entry& e = entries_[id];
  // Stamped for walked entries too, so each move restarts the wait.
  e.lastMoved = frame_;
  if (!e.still) return;
  Unfile(id);
  Walk(id);
}

void RenderIndex::Walk(uint32_t id) {
  entries_[id].walkedAt = static_cast<uint32_t>(walked_.size());
  walked_.push_back(id);
}

// World bounds as the renderer culls them: the mesh's box through the world matrix.
bool RenderIndex::File(uint32_t id) {
  Entry& e = entries_[id];
  const Mesh* mesh = e.renderer->mesh.Get();
  if (!mesh || mesh->Indices().empty()) return false;
  const Mat4 m = e.renderer->GetTransform().LocalToWorld();
  const Bounds& b = mesh->LocalBounds();
  const Vec3 centre = Vec3(m * Vec4(b.Center(), 1.0f));
  // Absolute columns turn a rotated box into its axis-aligned extents: a quarter turn about y
  // makes (1, 2, 3) into (3, 2, 1).
  const glm::mat3 abs3(glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2])));
  const Vec3 extents = abs3 * b.Extents();
  if (!std::isfinite(glm::dot(centre, centre)) || !std::isfinite(glm::dot(extents, extents))) return false;
  e.lo = centre - extents;
  e.hi = centre + extents;
  e.mesh = mesh;
  e.meshVersion = mesh->Version();
  // The centre alone picks the cell, so a box may reach beyond the cell's cube; queries therefore
  // test the gathered lo and hi, not the cube.
  const glm::ivec3 cell{CellOf(centre.x), CellOf(centre.y), CellOf(centre.z)};
  e.cell = Key(cell);
  auto [at, madeCell] = cells_.try_emplace(e.cell);
  Cell& c = at->second;
  if (madeCell) {
    c.lo = e.lo;
    c.hi = e.hi;
  } else {
    c.lo = glm::min(c.lo, e.lo);
    c.hi = glm::max(c.hi, e.hi);
  }
  c.entries.push_back(id);
  auto [blockAt, madeBlock] = blocks_.try_emplace(Key(cell >> kBlockShift));
  Block& block = blockAt->second;
  if (madeBlock) {
    block.lo = c.lo;
    block.hi = c.hi;
  } else {
    block.lo = glm::min(block.lo, c.lo);
    block.hi = glm::max(block.hi, c.hi);
  }
  if (madeCell) block.cells.push_back(e.cell);
  e.still = true;
  ++stillCount_;
  return true;
}

void RenderIndex::Unfile(uint32_t id) {
  Entry& e = entries_[id];
  auto at = cells_.find(e.cell);
  std::vector<uint32_t>& ids = at->second.entries;
  *std::find(ids.begin(), ids.end(), id) = ids.back();
  ids.pop_back();
  if (ids.empty()) {
    cells_.erase(at);
    // The shift rounds down for negatives, so cells -8 to -1 share block -1; this must match the
    // key File used.
    auto block = blocks_.find(Key(Unpack(e.cell) >> kBlockShift));
    std::vector<uint64_t>& cells = block->second.cells;
    *std::find(cells.begin(), cells.end(), e.cell) = cells.back();
    cells.pop_back();
    if (cells.empty()) blocks_.erase(block);
  }
  e.still = false;
  --stillCount_;
}

// Must run outside Collect's loops, since MarkMoved changes the walked list and the grid.
void RenderIndex::CheckMesh(MeshRenderer& renderer) {
  if (*renderer.indexSlot_ == 0) return;
  const uint32_t id = *renderer.indexSlot_ - 1;
  const Entry& e = entries_[id];
  const Mesh* mesh = renderer.mesh.Get();
  if (e.still && (mesh != e.mesh || (mesh && mesh->Version() != e.meshVersion))) MarkMoved(id);
}

size_t RenderIndex::Collect(std::span<const Frustum> regions, std::vector<MeshRenderer*>& out) {
  ++frame_;
  for (size_t i = 0; i < walked_.size();) {
    const uint32_t id = walked_[i];
    // A renderer that last moved at frame 10 is filed at frame 41. After the swap i stays put,
    // since another id may now sit there.
    if (frame_ - entries_[id].lastMoved > kSettleFrames && File(id)) {
      const uint32_t last = walked_.back();
      walked_[i] = last;
      entries_[last].walkedAt = static_cast<uint32_t>(i);
      walked_.pop_back();
    } else {
      ++i;
    }
  }
  for (uint32_t id : walked_) out.push_back(entries_[id].renderer);
  size_t returned = 0;
  for (const auto& [key, block] : blocks_) {
    if (!Meets(regions, block.lo, block.hi)) continue;
    for (uint64_t cellKey : block.cells) {
      const Cell& c = cells_.find(cellKey)->second;
      if (!Meets(regions, c.lo, c.hi)) continue;
      for (uint32_t id : c.entries) out.push_back(entries_[id].renderer);
      returned += c.entries.size();
    }
  }
  // Each still entry is in one cell, so the difference is what no region reached.
  return stillCount_ - returned;
}

}  // namespace vx
