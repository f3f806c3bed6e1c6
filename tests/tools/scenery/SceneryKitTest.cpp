// The committed scenery kit as the engine reads it: every piece the catalogue
// names loads without an error, with the bounds the catalogue gives, its faces
// wound outward the way the renderer culls, standing where a level maker expects.
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace vx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = VX_CONTENT_DIR;

json Catalogue() {
  std::ifstream in(kContent / "scenery" / "kit.json");
  return json::parse(in);
}

Vec3 Of(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

TEST(SceneryKit, EveryPieceLoadsWithTheCataloguesBoundsAndOutwardFaces) {
  const json kit = Catalogue();
  ASSERT_FALSE(kit["pieces"].empty());
  std::set<std::string> files;
  for (const auto& piece : kit["pieces"]) {
    const std::string name = piece["name"];
    SCOPED_TRACE(name);
    files.insert(fs::path(piece["file"].get<std::string>()).filename().string());
    ErrorCapture errors;
    auto mesh = Mesh::Load(name, kContent / piece["file"].get<std::string>(), kContent);
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
    ASSERT_FALSE(mesh->IsPlaceholder());
    const Bounds& b = mesh->LocalBounds();
    const Vec3 lo = Of(piece["min"]), hi = Of(piece["max"]);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.min[k], lo[k], 1e-3) << "axis " << k;
      EXPECT_NEAR(b.max[k], hi[k], 1e-3) << "axis " << k;
    }
    // Built around its origin (a post's or a mast's foot), so a scene's position is where it stands.
    EXPECT_TRUE(b.min.x < 0 && b.max.x > 0 && b.min.z < 0 && b.max.z > 0);
    // Flat shading: each face's vertices carry the face's own outward normal.
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    // Its parts are closed solids: wound outward, their signed volume is positive.
    size_t againstNormal = 0;
    double volume = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const Vec3 a = v[idx[i]].position, c1 = v[idx[i + 1]].position, c2 = v[idx[i + 2]].position;
      if (glm::dot(glm::cross(c1 - a, c2 - a), v[idx[i]].normal) <= 0.0f) ++againstNormal;
      volume += glm::dot(a, glm::cross(c1, c2)) / 6.0;
    }
    EXPECT_EQ(againstNormal, 0u) << "of " << idx.size() / 3 << " faces";
    EXPECT_GT(volume, 0.0);
  }
  // No piece file is left out of the catalogue.
  for (const auto& entry : fs::directory_iterator(kContent / "scenery"))
    if (entry.path().extension() == ".glb") {
      EXPECT_TRUE(files.count(entry.path().filename().string())) << entry.path();
    }
}

// Standing pieces rest on y = 0; those that hang from their centre, sit in
// the ground (a hill, a rock) or lie on it as a surface reach below it; each
// fits the course's scale (a level places them as they are).
TEST(SceneryKit, PiecesStandOrHangAsTheCatalogueSays) {
  const std::set<std::string> below = {"cloud", "paper-lantern", "gear", "hill", "rock", "water"};
  const json kit = Catalogue();
  for (const auto& piece : kit["pieces"]) {
    const std::string name = piece["name"];
    SCOPED_TRACE(name);
    const Vec3 lo = Of(piece["min"]), hi = Of(piece["max"]);
    if (below.count(name))
      EXPECT_LT(lo.y, 0.0f);
    else
      EXPECT_NEAR(lo.y, 0.0f, 1e-3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GT(hi[k] - lo[k], 0.05f) << "axis " << k;
      EXPECT_LE(hi[k] - lo[k], 16.0f) << "axis " << k;
    }
  }
}

}  // namespace
}  // namespace vx
