/*
 * Holds indexed triangle geometry and builds it face by face. Geometry given to the constructor or
 * to SetGeometry passes the same index checks, then has its bounds and version renewed.
 * MeshBuilder gives each triangle three vertices of its own, so neighbouring faces can differ in
 * normal.
 */
#include "engine/render/Mesh.h"

#include "engine/render/BuiltinMeshes.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace vx {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices) : Asset(std::move(name)) {
  SetGeometry(std::move(vertices), std::move(indices));
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  Validate();
  // Reset first, so an empty mesh ends with a zero box at the origin.
  bounds_ = {};
  if (!vertices_.empty()) {
    bounds_.min = bounds_.max = vertices_[0].position;
    for (const Vertex& v : vertices_) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
  }
  // The constructor comes through here too, so a new mesh already stands at version 2.
  ++version_;
}

void Mesh::Validate() const {
  if (indices_.size() % 3 != 0) throw std::invalid_argument("mesh " + Name() + ": index count is not a multiple of 3");
  for (uint32_t i : indices_)
    if (i >= vertices_.size()) throw std::invalid_argument("mesh " + Name() + ": index past the last vertex");
}

std::unique_ptr<Mesh> Mesh::Placeholder(std::string name) {
  auto m = MakeCubeMesh(std::move(name));
  m->placeholder_ = true;
  return m;
}

void MeshBuilder::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Vec3& outward) {
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  // For a (0,0,0), b (1,0,0), c (0,1,0) the cross product is +z; with outward -z the dot is -1,
  // and the indices become base, base+2, base+1.
  const bool facesOut = glm::dot(glm::cross(b.position - a.position, c.position - a.position), outward) >= 0.0f;
  indices_.insert(indices_.end(), {base, facesOut ? base + 1 : base + 2, facesOut ? base + 2 : base + 1});
}

void MeshBuilder::FlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside) {
  Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) n = -n;
  Triangle({a, n, {0, 0}}, {b, n, {1, 0}}, {c, n, {0.5f, 1}}, n);
}

std::unique_ptr<Mesh> MeshBuilder::Build(std::string name) {
  return std::make_unique<Mesh>(std::move(name), std::move(vertices_), std::move(indices_));
}

}  // namespace vx
