// Mesh::Load: glTF models through tinygltf. glTF is right-handed with +z
// towards the viewer; the engine is left-handed, so z is mirrored on the way in
// and triangle order flipped to keep faces pointing out.
//
// Model files come from anywhere, so nothing in them is trusted: every index
// is checked against its array, every offset against its view and buffer (in
// 64 bits, before anything is added), files a model names are read only from
// inside the content folder, and each node is visited once.
#include "engine/core/FileRead.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <tiny_gltf.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vx {

namespace {

namespace fs = std::filesystem;

// A model file (and so any data URI inside it) and each file it names.
constexpr size_t kMaxModelBytes = size_t{64} << 20;
constexpr size_t kMaxBufferBytes = size_t{256} << 20;
// What one mesh may grow to once node instances are expanded.
constexpr size_t kMaxVertices = size_t{1} << 22;
constexpr size_t kMaxIndices = size_t{3} << 22;
// JSON nesting of the model text; real models stay under ten.
constexpr int kMaxModelJsonDepth = 64;

// Where buffer and image files may come from, and why the last one was refused.
struct FileAccess {
  std::string baseDir;  // the model's folder as tinygltf joins it: "<dir>/<uri>"
  fs::path modelDir;
  fs::path root;  // canonical content folder
  std::string refusal;
};

bool Inside(const fs::path& base, const fs::path& full) {
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  return (b == base.end() || (std::next(b) == base.end() && b->empty())) && full != base;
}

// The file tinygltf asks for, if it lies inside the content folder. tinygltf
// tries "<model folder>/<uri>" and then "./<uri>" (the working directory); only
// the first is ever allowed.
std::optional<fs::path> Confined(const std::string& asked, FileAccess& access) {
  const std::string prefix = access.baseDir + "/";
  if (asked.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const fs::path rel(asked.substr(prefix.size()));
  if (rel.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    access.refusal = fmt::format("\"{}\" is an absolute path", rel.string());
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path full = fs::weakly_canonical(access.modelDir / rel, ec);
  if (ec || !Inside(access.root, full)) {
    access.refusal = fmt::format("\"{}\" leads outside the content folder", rel.string());
    return std::nullopt;
  }
  return full;
}

bool FileExists(const std::string& path, void* user) {
  auto& access = *static_cast<FileAccess*>(user);
  const auto file = Confined(path, access);
  return file && fs::exists(*file);
}

std::string ExpandFilePath(const std::string& path, void*) { return path; }

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  auto& access = *static_cast<FileAccess*>(user);
  const auto file = Confined(path, access);
  if (!file) {
    *err = access.refusal;
    return false;
  }
  std::string why;
  const auto bytes = ReadRegularFile(*file, kMaxBufferBytes, &why);
  if (!bytes) {
    *err = why;
    access.refusal = fmt::format("{}: {}", file->string(), why);
    return false;
  }
  out->assign(bytes->begin(), bytes->end());
  return true;
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  *err = "models are never written";
  return false;
}

// Textures of models are not used: images are kept undecoded, so an image
// that would decompress to gigabytes costs nothing.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

// The JSON chunk of a .glb (as far as it is there; tinygltf checks the rest).
std::string_view GlbJson(std::string_view bytes) {
  if (bytes.size() < 20) return {};
  uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  return bytes.substr(20, std::min<size_t>(length, bytes.size() - 20));
}

// An accessor whose every element lies inside its buffer view and buffer.
struct Elements {
  const unsigned char* first = nullptr;
  size_t stride = 0;
  size_t count = 0;
  const unsigned char* At(size_t i) const { return first + stride * i; }
};

// Checks accessor `index` for elements of `elementSize` bytes. All sums are
// checked before they are made, so no offset can wrap.
std::optional<Elements> Checked(const tinygltf::Model& model, int index, size_t elementSize, const char* what,
                                std::string& problem) {
  auto fail = [&](const std::string& why) -> std::optional<Elements> {
    problem = fmt::format("{} accessor {}: {}", what, index, why);
    return std::nullopt;
  };
  if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) return fail("no such accessor");
  const tinygltf::Accessor& acc = model.accessors[static_cast<size_t>(index)];
  if (acc.count == 0) return Elements{};
  if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size())
    return fail(fmt::format("no buffer view {}", acc.bufferView));
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
    return fail(fmt::format("no buffer {}", view.buffer));
  const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
    return fail("its buffer view runs past the end of the buffer");
  const size_t stride = view.byteStride ? view.byteStride : elementSize;
  if (stride < elementSize) return fail("elements overlap (stride below the element size)");
  // The last element, acc.byteOffset + stride * (count - 1) + elementSize, must end within the view.
  if (acc.byteOffset > view.byteLength || elementSize > view.byteLength - acc.byteOffset)
    return fail("it starts past the end of its buffer view");
  const size_t room = view.byteLength - acc.byteOffset - elementSize;
  if (acc.count - 1 > room / stride) return fail("it runs past the end of its buffer view");
  return Elements{data.data() + view.byteOffset + acc.byteOffset, stride, acc.count};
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

  // Depth first, in the file's order, each node once: a node listed twice as
  // a child, or a cycle, would otherwise repeat it without end.
  void Walk(const std::vector<int>& roots) {
    std::vector<bool> seen(model.nodes.size(), false);
    std::vector<std::pair<int, glm::mat4>> stack;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.emplace_back(*r, glm::mat4(1.0f));
    while (!stack.empty() && problem.empty()) {
      const auto [index, parent] = stack.back();
      stack.pop_back();
      if (index < 0 || static_cast<size_t>(index) >= model.nodes.size() || seen[static_cast<size_t>(index)]) continue;
      seen[static_cast<size_t>(index)] = true;
      const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
      const glm::mat4 world = parent * NodeMatrix(node);
      if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size())
        for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives) {
          Primitive(prim, world);
          if (!problem.empty()) return;
        }
      for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) stack.emplace_back(*c, world);
    }
  }

  const tinygltf::Accessor* FloatAttribute(const tinygltf::Primitive& prim, const char* name, int type,
                                           std::optional<Elements>& out) {
    auto it = prim.attributes.find(name);
    if (it == prim.attributes.end()) return nullptr;
    out = Checked(model, it->second, sizeof(float) * static_cast<size_t>(type), name, problem);
    if (!out) return nullptr;
    const tinygltf::Accessor& acc = model.accessors[static_cast<size_t>(it->second)];
    // Other encodings (normalised integers for texture coordinates) keep the defaults, as before.
    if (acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
      out.reset();
      return nullptr;
    }
    return &acc;
  }

  void Primitive(const tinygltf::Primitive& prim, const glm::mat4& world) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES) return;
    if (prim.attributes.find("POSITION") == prim.attributes.end()) return;
    std::optional<Elements> pos, nrm, tex;
    if (!FloatAttribute(prim, "POSITION", 3, pos)) {
      if (problem.empty()) problem = "positions are not floats";
      return;
    }
    FloatAttribute(prim, "NORMAL", 3, nrm);
    FloatAttribute(prim, "TEXCOORD_0", 2, tex);
    if (!problem.empty()) return;
    if (pos->count > kMaxVertices - vertices.size()) {
      problem = fmt::format("more than {} vertices", kMaxVertices);
      return;
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    const auto base = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < pos->count; ++i) {
      Vertex v;
      float p[3], n[3] = {0, 1, 0}, t[2] = {0, 0};
      std::memcpy(p, pos->At(i), sizeof p);
      if (nrm && i < nrm->count) std::memcpy(n, nrm->At(i), sizeof n);
      if (tex && i < tex->count) std::memcpy(t, tex->At(i), sizeof t);
      const glm::vec3 wp = glm::vec3(world * glm::vec4(p[0], p[1], p[2], 1.0f));
      if (!std::isfinite(wp.x) || !std::isfinite(wp.y) || !std::isfinite(wp.z)) {
        problem = "a position is not a finite number";
        return;
      }
      glm::vec3 wn = normalMatrix * glm::vec3(n[0], n[1], n[2]);
      if (glm::dot(wn, wn) > 0.0f && std::isfinite(glm::dot(wn, wn))) wn = glm::normalize(wn);
      v.position = {wp.x, wp.y, -wp.z};
      v.normal = {wn.x, wn.y, -wn.z};
      v.uv = {t[0], t[1]};
      vertices.push_back(v);
    }
    std::vector<uint32_t> tri;
    if (prim.indices >= 0) {
      const tinygltf::Accessor* ia = static_cast<size_t>(prim.indices) < model.accessors.size()
                                         ? &model.accessors[static_cast<size_t>(prim.indices)]
                                         : nullptr;
      const int type = ia ? ia->componentType : 0;
      const size_t size = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                          : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                          : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                           : 0;
      if (ia && size == 0) {
        problem = "indices are not unsigned integers";
        return;
      }
      const auto idx = Checked(model, prim.indices, size ? size : 1, "index", problem);
      if (!idx) return;
      if (idx->count > kMaxIndices - indices.size()) {
        problem = fmt::format("more than {} indices", kMaxIndices);
        return;
      }
      tri.reserve(idx->count);
      for (size_t i = 0; i < idx->count; ++i) {
        uint32_t v = 0;
        if (size == 1) {
          v = *idx->At(i);
        } else if (size == 2) {
          uint16_t s;
          std::memcpy(&s, idx->At(i), 2);
          v = s;
        } else {
          std::memcpy(&v, idx->At(i), 4);
        }
        if (v >= pos->count) {
          problem = "an index is past the last vertex";
          return;
        }
        tri.push_back(base + v);
      }
    } else {
      if (pos->count > kMaxIndices - indices.size()) {
        problem = fmt::format("more than {} indices", kMaxIndices);
        return;
      }
      for (uint32_t i = 0; i < pos->count; ++i) tri.push_back(base + i);
    }
    for (size_t i = 0; i + 2 < tri.size(); i += 3) indices.insert(indices.end(), {tri[i], tri[i + 2], tri[i + 1]});
  }
};

}  // namespace

std::unique_ptr<Mesh> Mesh::Load(std::string name, const std::filesystem::path& file) {
  return Load(std::move(name), file, file.parent_path());
}

std::unique_ptr<Mesh> Mesh::Load(std::string name, const std::filesystem::path& file,
                                 const std::filesystem::path& contentRoot) {
  auto refuse = [&](const std::string& why) {
    LogError("model {}: cannot read {}: {}", name, file.string(), why);
    return Placeholder(std::move(name));
  };
  std::string why;
  const auto bytes = ReadRegularFile(file, kMaxModelBytes, &why);
  if (!bytes) return refuse(why);
  const bool binary = file.extension() == ".glb";
  if (JsonNestingDepth(binary ? GlbJson(*bytes) : std::string_view(*bytes)) > kMaxModelJsonDepth)
    return refuse(fmt::format("JSON nested deeper than {} levels", kMaxModelJsonDepth));

  std::error_code ec;
  FileAccess access;
  access.modelDir = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
  access.root = fs::weakly_canonical(fs::absolute(contentRoot.empty() ? file.parent_path() : contentRoot, ec), ec);
  access.baseDir = access.modelDir.string();
  if (!access.baseDir.empty() && access.baseDir.back() == '/') access.baseDir.pop_back();

  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
  loader.SetImageLoader(&SkipImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  const auto length = static_cast<unsigned int>(bytes->size());
  const bool ok =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes->data()),
                                           length, access.baseDir)
             : loader.LoadASCIIFromString(&model, &err, &warn, bytes->data(), length, access.baseDir);
  if (!ok) {
    if (!access.refusal.empty()) err = access.refusal;
    if (err.empty()) err = "unreadable";
    std::replace(err.begin(), err.end(), '\n', ' ');
    while (!err.empty() && err.back() == ' ') err.pop_back();
    return refuse(err);
  }
  Collector c{model, {}, {}, {}};
  const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (static_cast<size_t>(sceneIndex) < model.scenes.size()) {
    c.Walk(model.scenes[static_cast<size_t>(sceneIndex)].nodes);
  } else {
    for (size_t m = 0; m < model.meshes.size() && c.problem.empty(); ++m)
      for (const auto& prim : model.meshes[m].primitives) {
        c.Primitive(prim, glm::mat4(1.0f));
        if (!c.problem.empty()) break;
      }
  }
  if (!c.problem.empty() || c.indices.empty()) {
    LogError("model {}: {} holds no usable triangles{}{}", name, file.string(), c.problem.empty() ? "" : ": ",
             c.problem);
    return Placeholder(std::move(name));
  }
  return std::make_unique<Mesh>(std::move(name), std::move(c.vertices), std::move(c.indices));
}

}  // namespace vx
