// The static grid skips empty blocks but must visit exactly what a plain walk
// of every cell in the range visits, in the same order (the order statics join
// the Bullet world in, which a repeatable run depends on).
#include "engine/physics/StaticGrid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

namespace vx {
namespace {

std::vector<uint32_t> Visited(const StaticGrid& grid, const CellRange& range) {
  std::vector<uint32_t> out;
  grid.ForEachIn(range, [&](uint32_t id) { out.push_back(id); });
  return out;
}

// Every cell of the range, one at a time.
std::vector<uint32_t> Walked(const StaticGrid& grid, const CellRange& range) {
  std::vector<uint32_t> out;
  for (int x = range.min.x; x <= range.max.x; ++x)
    for (int y = range.min.y; y <= range.max.y; ++y)
      for (int z = range.min.z; z <= range.max.z; ++z)
        grid.ForEachIn(CellRange{{x, y, z}, {x, y, z}}, [&](uint32_t id) { out.push_back(id); });
  return out;
}

TEST(StaticGridTest, SkippingEmptyBlocksVisitsWhatAPlainWalkVisits) {
  StaticGrid grid(4.0f);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-40, 40), extent(0, 3);
  std::vector<CellRange> filed;
  for (uint32_t id = 0; id < 400; ++id) {
    const glm::ivec3 lo{coordinate(random), coordinate(random), coordinate(random)};
    const CellRange cells{lo, lo + glm::ivec3(extent(random), extent(random), extent(random))};
    grid.Insert(id, cells);
    filed.push_back(cells);
  }
  for (uint32_t id = 0; id < 400; id += 3) grid.Remove(id, filed[id]);  // blocks empty out again

  const std::vector<CellRange> ranges = {
      {{-40, -40, -40}, {43, 43, 43}},  // everything
      {{-9, -9, -9}, {-1, -1, -1}},     // negative cells, across block edges
      {{0, -40, 0}, {1, 43, 1}},        // a tall column: a fall
      {{-40, 2, 2}, {43, 3, 3}},        // a long row
      {{5, 5, 5}, {5, 5, 5}},           // one cell
      {{3, 3, 3}, {2, 2, 2}},           // empty
  };
  size_t total = 0;
  for (const CellRange& r : ranges) {
    const std::vector<uint32_t> visited = Visited(grid, r);
    EXPECT_EQ(visited, Walked(grid, r)) << "range from " << r.min.x << "," << r.min.y << "," << r.min.z;
    total += visited.size();
  }
  EXPECT_GT(total, 0u);

  for (uint32_t id = 0; id < 400; ++id)
    if (id % 3 != 0) grid.Remove(id, filed[id]);
  EXPECT_EQ(grid.OccupiedCells(), 0u);
  EXPECT_EQ(grid.OccupiedBlocks(), 0u) << "a block whose cells all emptied is forgotten";
}

// A range with more blocks than the grid has occupied cells is answered from
// those cells: the same ids in the same order as a walk, at a cost bounded by
// what is filed. The range of a body scaled by 1e38, or thrown at 1e38 units a
// second, spans the whole grid: walked block by block it takes for ever.
TEST(StaticGridTest, ARangeLargerThanWhatIsFiledCostsWhatIsFiled) {
  StaticGrid grid(4.0f);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(-40, 40), extent(0, 1);
  for (uint32_t id = 0; id < 30; ++id) {
    const glm::ivec3 lo{coordinate(random), coordinate(random), coordinate(random)};
    grid.Insert(id, CellRange{lo, lo + glm::ivec3(extent(random), extent(random), extent(random))});
  }
  const CellRange filed{{-40, -40, -40}, {41, 41, 41}};
  const std::vector<uint32_t> walked = Walked(grid, filed);
  ASSERT_FALSE(walked.empty());

  const struct {
    const char* name;
    CellRange range;
  } cases[] = {
      {"the filed cells' range", filed},
      {"a thousand times wider", {filed.min * 1000, filed.max * 1000}},
      {"the whole grid", grid.CellsOverlapping(Vec3(-1e38f), Vec3(1e38f))},
      {"a column through all heights", {{-40, -1000000, -40}, {41, 1000000, 41}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Visited(grid, c.range), walked) << c.name;
  EXPECT_EQ(Visited(grid, {{0, 0, 0}, {40, 40, 40}}), Walked(grid, {{0, 0, 0}, {40, 40, 40}})) << "a part of it";
}

// A ray across more cells than the grid has occupied is answered from the
// occupied cells: the same cells, nearest first, at the same entry distances
// as the walk from cell to cell (made here by filing far cells off the ray, so
// that the grid holds more cells than the ray crosses). A ray of 1e30 units
// (a line scaled by 1e38 probing the ground) would walk millions of cells.
TEST(StaticGridTest, ALongRayCostsWhatIsFiled) {
  const Vec3 origin(1.0f, 2.0f, 3.0f);
  const Vec3 direction = glm::normalize(Vec3(1.0f, 0.47f, -0.93f));  // through no cell's corner
  std::mt19937 random(5);
  std::uniform_real_distribution<float> along(0.0f, 300.0f);
  StaticGrid sparse(4.0f), dense(4.0f);
  for (uint32_t id = 0; id < 40; ++id) {  // on the ray and a little beside it
    const Vec3 at = origin + direction * along(random) + Vec3(0.0f, static_cast<float>(id % 3) * 3.0f, 0.0f);
    sparse.Insert(id, sparse.CellsOverlapping(at, at));
    dense.Insert(id, dense.CellsOverlapping(at, at));
  }
  for (int i = 0; i < 3000; ++i) dense.Insert(1000, CellRange{{i, 500, 500}, {i, 500, 500}});

  using Visit = std::pair<std::vector<uint32_t>, float>;
  const auto visits = [&](const StaticGrid& grid, float length) {
    std::vector<Visit> out;
    grid.ForEachAlongRay(origin, direction, length, [&](const std::vector<uint32_t>& ids, float entry) {
      out.emplace_back(ids, entry);
      return true;
    });
    return out;
  };
  const std::vector<Visit> walked = visits(dense, 400.0f), answered = visits(sparse, 400.0f);
  ASSERT_GT(walked.size(), 10u);
  ASSERT_EQ(answered.size(), walked.size());
  for (size_t i = 0; i < walked.size(); ++i) {
    EXPECT_EQ(answered[i].first, walked[i].first) << "cell " << i;
    EXPECT_NEAR(answered[i].second, walked[i].second, 1e-3f) << "cell " << i;
  }
  EXPECT_EQ(visits(sparse, 1e30f).size(), walked.size()) << "the same cells however long the ray";
  // Cell by cell, such a ray walks the six million cells to the grid's edge.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i)
    sparse.ForEachAlongRay(origin, direction, 1e30f, [](const auto&, float) { return true; });
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);

  int stops = 0;
  sparse.ForEachAlongRay(origin, direction, 1e30f, [&](const std::vector<uint32_t>&, float) { return ++stops < 2; });
  EXPECT_EQ(stops, 2) << "stops when told";
}

}  // namespace
}  // namespace vx
