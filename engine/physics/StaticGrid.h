// Internal to engine/physics. A uniform grid of static colliders by the cells
// their bounds overlap, so that "what is near this body" and "what lies along
// this ray" cost what is near, not what the course holds. Cells are grouped in
// blocks of kBlockCells³ with a count of the occupied cells in each, so a long
// range (the swept box of a fast body) skips empty space a block at a time. A
// range with more blocks than the grid has occupied cells (a body scaled or
// thrown absurdly far) is answered from the occupied cells instead, so no query
// costs more than what the grid holds, whatever the size of the range.
#pragma once

#include "engine/math/Vector.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vx {

struct CellRange {
  glm::ivec3 min{0};
  glm::ivec3 max{-1};  // inclusive; max < min is the empty range
  size_t Count() const;
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

class StaticGrid {
 public:
  explicit StaticGrid(float cellSize) : cellSize_(cellSize), perCell_(1.0f / cellSize) {}

  float CellSize() const { return cellSize_; }
  CellRange CellsOverlapping(const Vec3& lo, const Vec3& hi) const;

  void Insert(uint32_t id, const CellRange& cells);
  void Remove(uint32_t id, const CellRange& cells);

  // Calls f(id) for every id filed in the range, cells in x, then y, then z
  // order; an id in several cells comes once per cell. Costs the occupied
  // blocks the range touches, never more than the occupied cells, not its volume.
  // f must not change the grid: it walks the cells' own lists.
  template <class F>
  void ForEachIn(const CellRange& cells, F&& f) const;

  // The ids filed in one cell, or null when it holds none.
  const std::vector<uint32_t>* IdsIn(const glm::ivec3& cell) const {
    auto it = cells_.find(Key(cell));
    return it == cells_.end() ? nullptr : &it->second;
  }

  // Visits the cells a ray crosses, nearest first, as f(ids, entryDistance);
  // stops when f returns false or the ray's length is used up. A ray crossing
  // more cells than the grid has occupied is answered from those cells, sorted
  // by where the ray enters them: a long ray costs what is filed, not its length.
  template <class F>
  void ForEachAlongRay(const Vec3& origin, const Vec3& unitDirection, float length, F&& f) const;

  size_t OccupiedCells() const { return cells_.size(); }
  size_t OccupiedBlocks() const { return blocks_.size(); }

 private:
  static constexpr int kBlockShift = 3;  // blocks of 8 × 8 × 8 cells
  static constexpr int kBlockCells = 1 << kBlockShift;

  // Cells are packed 21 bits per axis; coordinates beyond that are clamped to
  // the outermost cell, which only makes those far cells crowded, never wrong.
  static constexpr int kCellLimit = (1 << 20) - 1;

  static uint64_t Key(const glm::ivec3& cell);
  static glm::ivec3 CellOfKey(uint64_t key);
  static int BlockOf(int cell) { return cell >> kBlockShift; }  // floors negative cells too
  bool BlockOccupied(int bx, int by, int bz) const { return blocks_.contains(Key({bx, by, bz})); }
  int CellOf(float coordinate) const;
  // The occupied cells a ray meets within `length`, with the distance at which
  // it enters each, nearest first.
  std::vector<std::pair<float, const std::vector<uint32_t>*>> OccupiedCellsAlong(const Vec3& origin,
                                                                                 const Vec3& unitDirection,
                                                                                 float length) const;
  // The occupied cells inside `cells`, in x, then y, then z order.
  std::vector<std::pair<glm::ivec3, const std::vector<uint32_t>*>> OccupiedCellsIn(const CellRange& cells) const;

  float cellSize_;
  float perCell_;  // 1 / cellSize_: exact for the power-of-two sizes in use, so the same cells as a division
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
  std::unordered_map<uint64_t, uint32_t> blocks_;  // occupied cells per block; only blocks holding some
};

template <class F>
void StaticGrid::ForEachIn(const CellRange& cells, F&& f) const {
  if (cells.Count() == 0) return;
  const glm::ivec3 lo{BlockOf(cells.min.x), BlockOf(cells.min.y), BlockOf(cells.min.z)};
  const glm::ivec3 hi{BlockOf(cells.max.x), BlockOf(cells.max.y), BlockOf(cells.max.z)};
  if (CellRange{lo, hi}.Count() > cells_.size()) {  // the range's blocks outnumber the occupied cells
    for (const auto& [cell, ids] : OccupiedCellsIn(cells))
      for (uint32_t id : *ids) f(id);
    return;
  }
  // Whether any block in x block `bx`, y blocks [byFrom, byTo] and the range's z blocks is occupied.
  const auto anyIn = [&](int bx, int byFrom, int byTo) {
    for (int by = byFrom; by <= byTo; ++by)
      for (int bz = lo.z; bz <= hi.z; ++bz)
        if (BlockOccupied(bx, by, bz)) return true;
    return false;
  };
  for (int bx = lo.x; bx <= hi.x; ++bx) {
    if (!anyIn(bx, lo.y, hi.y)) continue;
    const int xTo = std::min(cells.max.x, bx * kBlockCells + kBlockCells - 1);
    for (int x = std::max(cells.min.x, bx * kBlockCells); x <= xTo; ++x)
      for (int by = lo.y; by <= hi.y; ++by) {
        if (!anyIn(bx, by, by)) continue;
        const int yTo = std::min(cells.max.y, by * kBlockCells + kBlockCells - 1);
        for (int y = std::max(cells.min.y, by * kBlockCells); y <= yTo; ++y)
          for (int bz = lo.z; bz <= hi.z; ++bz) {
            if (!BlockOccupied(bx, by, bz)) continue;
            const int zTo = std::min(cells.max.z, bz * kBlockCells + kBlockCells - 1);
            for (int z = std::max(cells.min.z, bz * kBlockCells); z <= zTo; ++z) {
              auto it = cells_.find(Key({x, y, z}));
              if (it == cells_.end()) continue;
              for (uint32_t id : it->second) f(id);
            }
          }
      }
  }
}

// Grid traversal of Amanatides and Woo: step into whichever neighbouring cell
// the ray reaches first.
template <class F>
void StaticGrid::ForEachAlongRay(const Vec3& origin, const Vec3& unitDirection, float length, F&& f) const {
  glm::ivec3 cell{CellOf(origin.x), CellOf(origin.y), CellOf(origin.z)};
  const Vec3 end = origin + unitDirection * length;
  const glm::ivec3 last{CellOf(end.x), CellOf(end.y), CellOf(end.z)};
  glm::ivec3 step{0};
  Vec3 nextCrossing{0.0f};   // distance along the ray to the next boundary on each axis
  Vec3 crossingPitch{0.0f};  // distance along the ray between boundaries on each axis
  constexpr float kNever = 3.0e38f;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = unitDirection[axis];
    if (d > 0.0f) {
      step[axis] = 1;
      nextCrossing[axis] = (static_cast<float>(cell[axis] + 1) * cellSize_ - origin[axis]) / d;
      crossingPitch[axis] = cellSize_ / d;
    } else if (d < 0.0f) {
      step[axis] = -1;
      nextCrossing[axis] = (static_cast<float>(cell[axis]) * cellSize_ - origin[axis]) / d;
      crossingPitch[axis] = -cellSize_ / d;
    } else {
      nextCrossing[axis] = kNever;
      crossingPitch[axis] = kNever;
    }
  }
  const int cellsToVisit = std::abs(last.x - cell.x) + std::abs(last.y - cell.y) + std::abs(last.z - cell.z) + 1;
  if (static_cast<size_t>(cellsToVisit) > cells_.size()) {
    for (const auto& [entry, ids] : OccupiedCellsAlong(origin, unitDirection, length))
      if (!f(*ids, entry)) return;
    return;
  }
  float entry = 0.0f;
  for (int visited = 0; visited < cellsToVisit && entry <= length; ++visited) {
    auto it = cells_.find(Key(cell));
    if (it != cells_.end() && !f(it->second, entry)) return;
    int axis = 0;
    if (nextCrossing[1] < nextCrossing[axis]) axis = 1;
    if (nextCrossing[2] < nextCrossing[axis]) axis = 2;
    entry = nextCrossing[axis];
    nextCrossing[axis] += crossingPitch[axis];
    cell[axis] += step[axis];
  }
}

}  // namespace vx
