// Mesh::Load: glTF models through tinygltf. glTF is right-handed with +z
// towards the viewer; the engine is left-handed, so z is mirrored on the way in
// and triangle order flipped to keep faces pointing out.
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <tiny_gltf.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <optional>

namespace vx {

namespace {

// Reads element `i` of a float accessor (VEC2/VEC3) as `count` floats.
bool ReadFloats(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, int count, float* out) {
  if (acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || acc.bufferView < 0) return false;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  const tinygltf::Buffer& buffer = model.buffers[static_cast<size_t>(view.buffer)];
  const size_t stride = view.byteStride ? view.byteStride : sizeof(float) * static_cast<size_t>(count);
  const size_t offset = view.byteOffset + acc.byteOffset + stride * i;
  if (offset + sizeof(float) * static_cast<size_t>(count) > buffer.data.size()) return false;
  std::memcpy(out, buffer.data.data() + offset, sizeof(float) * static_cast<size_t>(count));
  return true;
}

std::optional<uint32_t> ReadIndex(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i) {
  if (acc.bufferView < 0) return std::nullopt;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  const tinygltf::Buffer& buffer = model.buffers[static_cast<size_t>(view.buffer)];
  const size_t size = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType)));
  const size_t stride = view.byteStride ? view.byteStride : size;
  const size_t offset = view.byteOffset + acc.byteOffset + stride * i;
  if (offset + size > buffer.data.size()) return std::nullopt;
  const unsigned char* p = buffer.data.data() + offset;
  switch (acc.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return *p;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    default:
      return std::nullopt;
  }
}

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    glm::dmat4 m = glm::make_mat4(node.matrix.data());
    return glm::mat4(m);
  }
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3) m = glm::translate(m, glm::vec3(glm::make_vec3(node.translation.data())));
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                  static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(glm::make_vec3(node.scale.data())));
  return m;
}

struct Collector {
  const tinygltf::Model& model;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::string problem;

  void Node(int index, const glm::mat4& parent, int depth) {
    if (index < 0 || static_cast<size_t>(index) >= model.nodes.size() || depth > 64) return;
    const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
    const glm::mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size())
      for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives) Primitive(prim, world);
    for (int child : node.children) Node(child, world, depth + 1);
  }

  void Primitive(const tinygltf::Primitive& prim, const glm::mat4& world) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES) return;
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return;
    const tinygltf::Accessor& pa = model.accessors[static_cast<size_t>(pos->second)];
    const tinygltf::Accessor* na = nullptr;
    const tinygltf::Accessor* ta = nullptr;
    if (auto n = prim.attributes.find("NORMAL"); n != prim.attributes.end())
      na = &model.accessors[static_cast<size_t>(n->second)];
    if (auto t = prim.attributes.find("TEXCOORD_0"); t != prim.attributes.end())
      ta = &model.accessors[static_cast<size_t>(t->second)];
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    const auto base = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < pa.count; ++i) {
      Vertex v;
      float p[3], n[3] = {0, 1, 0}, t[2] = {0, 0};
      if (!ReadFloats(model, pa, i, 3, p)) {
        problem = "positions are not readable floats";
        return;
      }
      if (na) ReadFloats(model, *na, i, 3, n);
      if (ta) ReadFloats(model, *ta, i, 2, t);
      const glm::vec3 wp = glm::vec3(world * glm::vec4(p[0], p[1], p[2], 1.0f));
      glm::vec3 wn = normalMatrix * glm::vec3(n[0], n[1], n[2]);
      if (glm::dot(wn, wn) > 0.0f) wn = glm::normalize(wn);
      v.position = {wp.x, wp.y, -wp.z};
      v.normal = {wn.x, wn.y, -wn.z};
      v.uv = {t[0], t[1]};
      vertices.push_back(v);
    }
    std::vector<uint32_t> tri;
    if (prim.indices >= 0) {
      const tinygltf::Accessor& ia = model.accessors[static_cast<size_t>(prim.indices)];
      for (size_t i = 0; i < ia.count; ++i) {
        auto idx = ReadIndex(model, ia, i);
        if (!idx || *idx >= pa.count) {
          problem = "an index is unreadable or past the last vertex";
          return;
        }
        tri.push_back(base + *idx);
      }
    } else {
      for (uint32_t i = 0; i < pa.count; ++i) tri.push_back(base + i);
    }
    for (size_t i = 0; i + 2 < tri.size(); i += 3) indices.insert(indices.end(), {tri[i], tri[i + 2], tri[i + 1]});
  }
};

}  // namespace

std::unique_ptr<Mesh> Mesh::Load(std::string name, const std::filesystem::path& file) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  const bool binary = file.extension() == ".glb";
  const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                         : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
  if (!ok) {
    if (err.empty()) err = "unreadable";
    while (!err.empty() && err.back() == '\n') err.pop_back();
    LogError("model {}: cannot read {}: {}", name, file.string(), err);
    return Placeholder(std::move(name));
  }
  Collector c{model, {}, {}, {}};
  const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (static_cast<size_t>(sceneIndex) < model.scenes.size()) {
    for (int n : model.scenes[static_cast<size_t>(sceneIndex)].nodes) c.Node(n, glm::mat4(1.0f), 0);
  } else {
    for (size_t m = 0; m < model.meshes.size(); ++m)
      for (const auto& prim : model.meshes[m].primitives) c.Primitive(prim, glm::mat4(1.0f));
  }
  if (!c.problem.empty() || c.indices.empty()) {
    LogError("model {}: {} holds no usable triangles{}{}", name, file.string(), c.problem.empty() ? "" : ": ",
             c.problem);
    return Placeholder(std::move(name));
  }
  return std::make_unique<Mesh>(std::move(name), std::move(c.vertices), std::move(c.indices));
}

}  // namespace vx
