// Internal to engine/physics. A uniform grid of static colliders by the cells
// their bounds overlap, so that "what is near this body" and "what lies along
// this ray" cost what is near, not what the course holds.
#pragma once

#include "engine/math/Vector.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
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
  explicit StaticGrid(float cellSize) : cellSize_(cellSize) {}

  float CellSize() const { return cellSize_; }
  CellRange CellsOverlapping(const Vec3& lo, const Vec3& hi) const;

  void Insert(uint32_t id, const CellRange& cells);
  void Remove(uint32_t id, const CellRange& cells);

  // Calls f(id) for every id filed in the range; an id in several cells comes
  // once per cell.
  template <class F>
  void ForEachIn(const CellRange& cells, F&& f) const {
    for (int x = cells.min.x; x <= cells.max.x; ++x)
      for (int y = cells.min.y; y <= cells.max.y; ++y)
        for (int z = cells.min.z; z <= cells.max.z; ++z) {
          auto it = cells_.find(Key({x, y, z}));
          if (it == cells_.end()) continue;
          for (uint32_t id : it->second) f(id);
        }
  }

  // Visits the cells a ray crosses, nearest first, as f(ids, entryDistance);
  // stops when f returns false or the ray's length is used up.
  template <class F>
  void ForEachAlongRay(const Vec3& origin, const Vec3& unitDirection, float length, F&& f) const;

 private:
  static uint64_t Key(const glm::ivec3& cell);
  int CellOf(float coordinate) const;

  float cellSize_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};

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
