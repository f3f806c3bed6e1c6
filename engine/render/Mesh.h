#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vx {

struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
};

// Axis-aligned box, used for culling.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
};

// Triangles in the engine's left-handed space. Winding: for each triangle
// (a, b, c), cross(b - a, c - a) points out of the surface. The renderer
// uploads a mesh on first use and again whenever Version() changes.
class Mesh : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "mesh";
  std::string_view Kind() const override { return kAssetKind; }

  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices);

  // Reads a glTF model (.gltf or .glb): every triangle primitive of the default
  // scene, with node transforms applied, merged into one mesh. A file that
  // cannot be read logs one error naming it and gives the placeholder mesh.
  // Files the model names (buffers, images) are read only from inside
  // `contentRoot`; without one, from inside the model's own folder.
  static std::unique_ptr<Mesh> Load(std::string name, const std::filesystem::path& file);
  static std::unique_ptr<Mesh> Load(std::string name, const std::filesystem::path& file,
                                    const std::filesystem::path& contentRoot);
  // What a missing model draws: a cube, so the gap is visible.
  static std::unique_ptr<Mesh> Placeholder(std::string name);

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
  const Bounds& LocalBounds() const { return bounds_; }
  bool IsPlaceholder() const { return placeholder_; }
  uint64_t Version() const { return version_; }

 private:
  void Validate() const;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  bool placeholder_ = false;
  uint64_t version_ = 1;
};

// Builds meshes face by face, turning each triangle so that it faces away from
// a reference point (or along a given outward direction).
class MeshBuilder {
 public:
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Vec3& outward);
  // A flat-shaded triangle facing away from `inside`.
  void FlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside);
  std::unique_ptr<Mesh> Build(std::string name);

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace vx
