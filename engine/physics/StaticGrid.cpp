/*
 * Keeps a hash map from packed cell keys to lists of ids, and beside it a count of occupied cells
 * per block. Insert and Remove change both together, so a cell or block has an entry only while
 * something is filed in it. Remove needs the range that Insert was given, or ids stay behind in
 * the cells left out. The two OccupiedCells functions scan the whole map for the header's
 * templates when walking a range or ray would visit more than the grid holds. The lists they
 * return are pointers into the map, good only while those cells remain.
 */
#include "engine/physics/StaticGrid.h"

#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace vx {

size_t CellRange::Count() const {
  // Tested before the casts, since a negative extent would turn into a huge unsigned count.
  if (max.x < min.x || max.y < min.y || max.z < min.z) return 0;
  return static_cast<size_t>(max.x - min.x + 1) * static_cast<size_t>(max.y - min.y + 1) *
         static_cast<size_t>(max.z - min.z + 1);
}

int StaticGrid::CellOf(float coordinate) const {
  // floor() by hand: without SSE4.1 std::floor is a library call, and this
  // runs for every moved static. Same cells as floor for every input.
  const float scaled = coordinate * perCell_;
  if (!(scaled > -static_cast<float>(kCellLimit))) return -kCellLimit;  // also catches NaN
  if (scaled >= static_cast<float>(kCellLimit)) return kCellLimit;
  // The cast rounds towards zero, so negative fractions need one less: -1.5 becomes -1, which is
  // above -1.5, giving -2, while -2.0 stays -2. The limits above keep the value within int range.
  const int truncated = static_cast<int>(scaled);
  return static_cast<float>(truncated) > scaled ? truncated - 1 : truncated;
}

uint64_t StaticGrid::Key(const glm::ivec3& cell) {
  // The shift makes each coordinate positive: -kCellLimit becomes 1 and kCellLimit becomes
  // 0x1fffff, which just fills 21 bits.
  const auto pack = [](int v) { return static_cast<uint64_t>(v + kCellLimit + 1) & 0x1fffffu; };
  return pack(cell.x) | (pack(cell.y) << 21) | (pack(cell.z) << 42);
}

glm::ivec3 StaticGrid::CellOfKey(uint64_t key) {
  const auto unpack = [](uint64_t bits) { return static_cast<int>(bits & 0x1fffffu) - kCellLimit - 1; };
  return {unpack(key), unpack(key >> 21), unpack(key >> 42)};
}

std::vector<std::pair<glm::ivec3, const std::vector<uint32_t>*>> StaticGrid::OccupiedCellsIn(
    const CellRange& cells) const {
  std::vector<std::pair<glm::ivec3, const std::vector<uint32_t>*>> found;
  for (const auto& [key, ids] : cells_) {
    const glm::ivec3 cell = CellOfKey(key);
    if (glm::all(glm::greaterThanEqual(cell, cells.min)) && glm::all(glm::lessThanEqual(cell, cells.max)))
      found.emplace_back(cell, &ids);
  }
  // The map has no useful order; sorting gives callers the same cell order as the block walk.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.x, a.first.y, a.first.z) < std::tie(b.first.x, b.first.y, b.first.z);
  });
  return found;
}

std::vector<std::pair<float, const std::vector<uint32_t>*>> StaticGrid::OccupiedCellsAlong(const Vec3& origin,
                                                                                           const Vec3& unitDirection,
                                                                                           float length) const {
  std::vector<std::pair<float, const std::vector<uint32_t>*>> found;
  constexpr float kFar = std::numeric_limits<float>::infinity();
  for (const auto& [key, ids] : cells_) {
    const glm::ivec3 cell = CellOfKey(key);
    // Slabs of the cell's box; the outermost cells also hold everything beyond them.
    float enter = 0.0f, leave = length;
    for (int axis = 0; axis < 3; ++axis) {
      const float lo = cell[axis] <= -kCellLimit ? -kFar : static_cast<float>(cell[axis]) * cellSize_;
      const float hi = cell[axis] >= kCellLimit ? kFar : static_cast<float>(cell[axis] + 1) * cellSize_;
      const float d = unitDirection[axis];
      // A ray parallel to the slab is inside it for its whole length or not at all. A negative
      // leave fails the final test, as enter is at least 0.
      if (d == 0.0f) {
        if (origin[axis] < lo || origin[axis] >= hi) leave = -1.0f;
        continue;
      }
      float t0 = (lo - origin[axis]) / d, t1 = (hi - origin[axis]) / d;
      // Going down an axis, the ray meets the high side first: from 20 with d = -1, the slab 8 to
      // 12 gives 12 and 8, swapped to 8 and 12.
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
    }
    if (enter <= leave) found.emplace_back(enter, &ids);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return found;
}

// Both ends are inclusive, so a bound lying exactly on a cell boundary also takes in the next
// cell: with cells of 4, hi = 4 reaches cell 1.
CellRange StaticGrid::CellsOverlapping(const Vec3& lo, const Vec3& hi) const {
  return CellRange{{CellOf(lo.x), CellOf(lo.y), CellOf(lo.z)}, {CellOf(hi.x), CellOf(hi.y), CellOf(hi.z)}};
}

void StaticGrid::Insert(uint32_t id, const CellRange& cells) {
  for (int x = cells.min.x; x <= cells.max.x; ++x)
    for (int y = cells.min.y; y <= cells.max.y; ++y)
      for (int z = cells.min.z; z <= cells.max.z; ++z) {
        std::vector<uint32_t>& ids = cells_[Key({x, y, z})];
        // An empty list means the cell was just created, so its block counts it once however many
        // ids follow.
        if (ids.empty()) ++blocks_[Key({BlockOf(x), BlockOf(y), BlockOf(z)})];
        ids.push_back(id);
      }
}

void StaticGrid::Remove(uint32_t id, const CellRange& cells) {
  for (int x = cells.min.x; x <= cells.max.x; ++x)
    for (int y = cells.min.y; y <= cells.max.y; ++y)
      for (int z = cells.min.z; z <= cells.max.z; ++z) {
        auto it = cells_.find(Key({x, y, z}));
        if (it == cells_.end()) continue;
        std::vector<uint32_t>& ids = it->second;
        auto found = std::find(ids.begin(), ids.end(), id);
        if (found == ids.end()) continue;
        *found = ids.back();
        // The last id has taken the removed one's place, which avoids shifting the list but
        // changes its order.
        ids.pop_back();
        if (!ids.empty()) continue;
        // Erasing ends the life of `ids` too, so the block is found again from the coordinates.
        cells_.erase(it);
        auto block = blocks_.find(Key({BlockOf(x), BlockOf(y), BlockOf(z)}));
        if (--block->second == 0) blocks_.erase(block);
      }
}

}  // namespace vx
