// glTF models from outside: bad indices and offsets, repeated nodes, files
// named outside the content folder, deep JSON. Each bad model is one error
// line and the placeholder, never a crash, a hang or stray bytes.
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace vx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Three float positions (0,0,0) (1,0,0) (0,1,0), then three 16-bit indices 0 1 2 and padding: 44 bytes.
constexpr const char* kTriangleData =
    "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=";

// A valid one-triangle model; tests break one thing in it.
json Triangle() {
  json model = json::parse(R"({
    "asset": {"version": "2.0"},
    "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "buffers": [{"byteLength": 44}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
      {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
  })");
  model["buffers"][0]["uri"] = kTriangleData;
  return model;
}

struct Gltf : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("vx_gltf_hard-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path content = dir / "content";
  void SetUp() override { fs::create_directories(content / "models"); }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = content / "models" / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Loads and expects the placeholder with exactly one error line holding `fragment`.
  void ExpectRefused(const fs::path& file, const std::string& fragment, const std::string& label) {
    ErrorCapture errors;
    const auto start = std::chrono::steady_clock::now();
    auto mesh = Mesh::Load("m", file, content);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << label;
    EXPECT_TRUE(mesh->IsPlaceholder()) << label;
    ASSERT_EQ(errors.Lines().size(), 1u) << label;
    EXPECT_NE(errors.Lines()[0].find(fragment), std::string::npos) << label << ": " << errors.Lines()[0];
  }
};

TEST_F(Gltf, TheTriangleFixtureLoads) {
  ErrorCapture errors;
  auto mesh = Mesh::Load("m", Write("ok.gltf", Triangle().dump()), content);
  EXPECT_TRUE(errors.Lines().empty());
  EXPECT_FALSE(mesh->IsPlaceholder());
  EXPECT_EQ(mesh->Indices().size(), 3u);
}

TEST_F(Gltf, BadIndicesAndOffsetsAreRefused) {
  struct Case {
    const char* label;
    json patch;  // JSON pointer -> value
    const char* fragment;
  };
  const uint64_t huge = 18446744073709551600ull;  // wraps any sum it takes part in
  const Case cases[] = {
      {"negative position accessor", {{"/meshes/0/primitives/0/attributes/POSITION", -1}}, "no such accessor"},
      {"position accessor past the end", {{"/meshes/0/primitives/0/attributes/POSITION", 7}}, "no such accessor"},
      {"normal accessor past the end", {{"/meshes/0/primitives/0/attributes/NORMAL", 9}}, "no such accessor"},
      {"index accessor past the end", {{"/meshes/0/primitives/0/indices", 5}}, "out of bounds"},
      {"negative buffer view", {{"/accessors/0/bufferView", -5}}, "no buffer view"},
      {"buffer view past the end", {{"/accessors/0/bufferView", 2}}, "no buffer view"},
      {"buffer past the end", {{"/bufferViews/0/buffer", 3}}, "no buffer 3"},
      {"view longer than the buffer", {{"/bufferViews/0/byteLength", 4000}}, "past the end of the buffer"},
      {"view offset that wraps", {{"/bufferViews/0/byteOffset", huge}}, "past the end of the buffer"},
      {"accessor offset that wraps", {{"/accessors/0/byteOffset", huge}}, "buffer view"},
      {"count past the view", {{"/accessors/0/count", 4}}, "past the end of its buffer view"},
      {"count that wraps the stride", {{"/accessors/0/count", huge}}, "past the end of its buffer view"},
      {"stride past the view", {{"/bufferViews/0/byteStride", 252}}, "past the end of its buffer view"},
      {"index past the vertices", {{"/accessors/1/count", 3}, {"/accessors/0/count", 2}}, "index is past the last"},
      {"indices of floats", {{"/accessors/1/componentType", 5126}}, "not unsigned integers"},
      {"elements that overlap", {{"/bufferViews/0/byteStride", 8}}, "overlap"},
  };
  for (const Case& c : cases) {
    json model = Triangle();
    for (const auto& [pointer, value] : c.patch.items()) model[json::json_pointer(pointer)] = value;
    ExpectRefused(Write("bad.gltf", model.dump()), c.fragment, c.label);
  }
}

// The default scene's nodes place the mesh, parent before child, translation,
// rotation and scale; normals turn with it (through the inverse transpose) and
// are mirrored with it; texture coordinates come along; lines are left out.
TEST_F(Gltf, NodesPlaceTheMeshAndNormalsAndTextureCoordinatesComeAlong) {
  const float r = std::sqrt(0.5f);
  std::vector<float> floats = {0, 0, 0, 1, 0, 0, 0, 1, 0,  // positions
                               r, 0, r, r, 0, r, r, 0, r,  // normals, (1, 0, 1) for all three
                               0, 0, 1, 0, 0, 1};          // texture coordinates
  std::string bin(reinterpret_cast<const char*>(floats.data()), floats.size() * sizeof(float));
  const uint16_t indices[4] = {0, 1, 2, 0};
  bin.append(reinterpret_cast<const char*>(indices), sizeof indices);
  std::ofstream(content / "models" / "shape.bin", std::ios::binary) << bin;
  json model = json::parse(R"({
    "asset": {"version": "2.0"},
    "scene": 1, "scenes": [{"nodes": [0]}, {"nodes": [1]}],
    "nodes": [{"mesh": 0},
              {"translation": [1, 2, 3], "scale": [1, 1, 2], "children": [2]},
              {"rotation": [0, 0.70710678, 0, 0.70710678], "mesh": 0}],
    "meshes": [{"primitives": [
      {"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3},
      {"attributes": {"POSITION": 0}, "mode": 1}]}],
    "buffers": [{"byteLength": 104, "uri": "shape.bin"}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 72, "byteLength": 24}, {"buffer": 0, "byteOffset": 96, "byteLength": 6}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
      {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
      {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}]
  })");
  ErrorCapture errors;
  auto mesh = Mesh::Load("m", Write("shape.gltf", model.dump()), content);
  EXPECT_TRUE(errors.Lines().empty());
  ASSERT_FALSE(mesh->IsPlaceholder());
  ASSERT_EQ(mesh->Indices().size(), 3u) << "one triangle, from the default scene, without the lines";
  const auto& v = mesh->Vertices();
  ASSERT_EQ(v.size(), 3u);
  const auto near = [](const Vec3& a, const Vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-5f)); };
  // A quarter turn about y takes glTF (x, y, z) to (z, y, -x); then z doubles, the node
  // moves it by (1, 2, 3), and the engine mirrors z.
  EXPECT_TRUE(near(v[0].position, {1, 2, -3}));
  EXPECT_TRUE(near(v[1].position, {1, 2, -1}));
  EXPECT_TRUE(near(v[2].position, {1, 3, -3}));
  // (1, 0, 1) turned is (1, 0, -1); z halved by the inverse scale, then mirrored.
  const Vec3 normal = glm::normalize(Vec3(1, 0, 0.5f));
  for (const Vertex& x : v) EXPECT_TRUE(near(x.normal, normal)) << x.normal.x << " " << x.normal.z;
  EXPECT_EQ(v[1].uv, Vec2(1, 0));
  EXPECT_EQ(v[2].uv, Vec2(0, 1));
}

// A node listed twice as a child doubles the walk at each level; a cycle never ends.
TEST_F(Gltf, EachNodeIsVisitedOnce) {
  json model = Triangle();
  json nodes = json::array();
  constexpr int kLevels = 48;
  for (int i = 0; i < kLevels; ++i) {
    json node{{"mesh", 0}};
    node["children"] = i + 1 < kLevels ? json{i + 1, i + 1} : json{0};  // the last points back at the root
    nodes.push_back(node);
  }
  model["nodes"] = nodes;
  ErrorCapture errors;
  auto mesh = Mesh::Load("m", Write("dag.gltf", model.dump()), content);
  EXPECT_TRUE(errors.Lines().empty());
  ASSERT_FALSE(mesh->IsPlaceholder());
  EXPECT_EQ(mesh->Indices().size(), 3u * kLevels);
}

TEST_F(Gltf, FilesItNamesStayInsideTheContentFolder) {
  // A real file just outside the content folder, and one inside beside the model.
  // The 44 bytes of kTriangleData, written out.
  const unsigned char bytes[44] = {0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0,    0,    1, 0, 2, 0, 0, 0};
  const std::string triangle(reinterpret_cast<const char*>(bytes), 44);
  std::ofstream(dir / "outside.bin", std::ios::binary) << triangle;
  std::ofstream(content / "models" / "tri.bin", std::ios::binary) << triangle;

  json inside = Triangle();
  inside["buffers"][0]["uri"] = "tri.bin";
  {
    ErrorCapture errors;
    auto mesh = Mesh::Load("m", Write("inside.gltf", inside.dump()), content);
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
    EXPECT_FALSE(mesh->IsPlaceholder()) << "a buffer file beside the model loads";
  }
  const std::pair<std::string, const char*> refused[] = {
      {"../../outside.bin", "outside the content folder"},
      {(dir / "outside.bin").string(), "absolute"},
      {"/etc/passwd", "absolute"},
  };
  for (const auto& [uri, fragment] : refused) {
    json model = Triangle();
    model["buffers"][0]["uri"] = uri;
    ExpectRefused(Write("out.gltf", model.dump()), fragment, uri);
  }
  // A link inside the folder that points out of it.
  fs::create_symlink(dir / "outside.bin", content / "models" / "link.bin");
  json linked = Triangle();
  linked["buffers"][0]["uri"] = "link.bin";
  ExpectRefused(Write("link.gltf", linked.dump()), "outside the content folder", "symlink");
}

TEST_F(Gltf, DeepJsonAndFilesThatAreNotFilesAreRefused) {
  json model = Triangle();
  std::string text = model.dump();
  text.insert(text.size() - 1, ",\"extras\":" + std::string(100000, '[') + std::string(100000, ']'));
  ExpectRefused(Write("deep.gltf", text), "nested deeper", "deep extras");

  const fs::path fifo = content / "models" / "fifo.gltf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ExpectRefused(fifo, "not a regular file", "a FIFO");
  ExpectRefused(content / "models", "not a regular file", "a folder");
}

}  // namespace
}  // namespace vx
