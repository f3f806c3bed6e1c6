#include "engine/core/Log.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vx {
namespace {

// Faces must point out of the surface (the renderer culls back faces): for
// convex shapes, away from the centre; for flat ones, along their facing.
TEST(BuiltinMeshes, AreClosedAndFaceOutwards) {
  struct Case {
    const char* name;
    bool convex;
    Vec3 facing;  // for flat meshes
  };
  const Case cases[] = {{"Cube", true, {}},          {"Sphere", true, {}},        {"Gem", true, {}},
                        {"Plane", false, {0, 1, 0}}, {"Quad", false, {0, 0, -1}}, {"Crown", false, {}}};
  for (const Case& c : cases) {
    const Mesh* m = BuiltinMesh(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    ASSERT_FALSE(m->Indices().empty()) << c.name;
    const Vec3 centre = m->LocalBounds().Center();
    const auto& v = m->Vertices();
    const auto& idx = m->Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
      const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, cc = v[idx[i + 2]].position;
      const Vec3 n = glm::cross(b - a, cc - a);
      EXPECT_GT(glm::dot(n, v[idx[i]].normal), 0.0f) << c.name << " triangle " << i / 3 << " winds against its normal";
      if (c.convex) {
        EXPECT_GT(glm::dot(n, (a + b + cc) / 3.0f - centre), 0.0f) << c.name << " triangle " << i / 3;
      }
      if (!c.convex && glm::length(c.facing) > 0) {
        EXPECT_GT(glm::dot(n, c.facing), 0.0f) << c.name;
      }
    }
    const Vec3 size = m->LocalBounds().max - m->LocalBounds().min;
    EXPECT_GT(glm::length(size), 0.9f) << c.name << " is about unit sized";
  }
  EXPECT_EQ(BuiltinMesh("Teapot"), nullptr);
}

TEST(Mesh, RefusesIndicesPastTheVertices) {
  EXPECT_THROW(Mesh("bad", {Vertex{}}, {0, 0, 1}), std::invalid_argument);
  EXPECT_THROW(Mesh("bad", {Vertex{}}, {0, 0}), std::invalid_argument);
}

// One triangle in glTF's right-handed space, embedded as a base64 buffer:
// positions (0,0,0) (1,0,0) (0,1,0), counter-clockwise seen from +z.
constexpr const char* kTriangleGltf = R"({
  "asset": {"version": "2.0"},
  "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [0, 0, 2]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

struct GltfFile : ::testing::Test {
  // One folder per test process: CTest runs the cases of this fixture in parallel.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vx_gltf_test-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(GltfFile, LoadsTrianglesIntoTheLeftHandedSpace) {
  std::ofstream(dir / "tri.gltf") << kTriangleGltf;
  ErrorCapture errors;
  auto mesh = Mesh::Load("tri", dir / "tri.gltf");
  EXPECT_TRUE(errors.Lines().empty());
  ASSERT_FALSE(mesh->IsPlaceholder());
  ASSERT_EQ(mesh->Indices().size(), 3u);
  // The node moved it to glTF z = +2, which is the engine's z = -2.
  EXPECT_FLOAT_EQ(mesh->LocalBounds().min.z, -2.0f);
  EXPECT_FLOAT_EQ(mesh->LocalBounds().max.z, -2.0f);
  // Seen from glTF's +z (the engine's -z) it was its front: it must still face there.
  const auto& v = mesh->Vertices();
  const auto& i = mesh->Indices();
  const Vec3 n = glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
  EXPECT_LT(n.z, 0.0f);
}

TEST_F(GltfFile, UnreadableModelsGiveOneErrorAndAPlaceholder) {
  std::ofstream(dir / "broken.gltf") << "{ not json";
  for (const auto& file : {dir / "missing.glb", dir / "broken.gltf"}) {
    ErrorCapture errors;
    auto mesh = Mesh::Load("model", file);
    EXPECT_TRUE(mesh->IsPlaceholder());
    EXPECT_FALSE(mesh->Indices().empty()) << "the placeholder is drawn";
    ASSERT_EQ(errors.Lines().size(), 1u) << file;
    EXPECT_TRUE(errors.Contains(file.string()));
  }
}

}  // namespace
}  // namespace vx
