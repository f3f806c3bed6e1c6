/*
 * Packs a shape into a .glb in three steps. Equal corners are first merged into an indexed vertex
 * list; then positions, normals and indices are laid one after another in a single binary block;
 * last, a JSON header describing that block is put in front of it. The offsets, counts and
 * accessor numbers in the JSON repeat the block's layout by hand, so a change to one needs the
 * same change in the other.
 */
#include "GlbFile.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>

namespace vx::scenery {

namespace {

using Json = nlohmann::ordered_json;

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;
constexpr int kFloat = 5126, kUnsignedShort = 5123;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;

// Writes sizeof(T) bytes, so the argument's type sets the field's width. Sizes are cast to
// uint32_t by the callers, as a size_t would take eight bytes on a 64-bit platform.
template <class T>
void Append(std::string& out, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // glTF is little-endian, as every platform the game runs on
  out.append(bytes, sizeof(T));
}

Json Vec(glm::vec3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

std::string GlbBytes(const Shape& shape, const std::string& name) {
  // Faces share a vertex where position and normal are the same.
  std::vector<glm::vec3> positions, normals;
  std::vector<uint16_t> indices;
  // Keys compare exactly, so a corner where three faces with different normals meet stays three
  // vertices, which keeps the edges hard.
  std::map<std::tuple<float, float, float, float, float, float>, uint16_t> seen;
  for (size_t i = 0; i < shape.Positions().size(); ++i) {
    const glm::vec3 p = shape.Positions()[i], n = shape.Normals()[i];
    const auto key = std::make_tuple(p.x, p.y, p.z, n.x, n.y, n.z);
    auto found = seen.find(key);
    if (found == seen.end()) {
      if (positions.size() > 0xFFFF) throw std::runtime_error(name + ": more vertices than 16-bit indices reach");
      found = seen.emplace(key, static_cast<uint16_t>(positions.size())).first;
      positions.push_back(p);
      normals.push_back(n);
    }
    indices.push_back(found->second);
  }

  std::string bin;
  for (const glm::vec3& p : positions) Append(bin, p.x), Append(bin, p.y), Append(bin, p.z);
  for (const glm::vec3& n : normals) Append(bin, n.x), Append(bin, n.y), Append(bin, n.z);
  // Three 4-byte floats a vertex, the same for positions and normals: with 100 vertices the
  // normals start at byte 1200 and the indices at 2400.
  const size_t vertexBytes = positions.size() * 12;
  // Indices come last because their two bytes can leave the end off a multiple of four: 33 of them
  // after 2400 bytes end at 2466, and the padding makes it 2468.
  for (uint16_t i : indices) Append(bin, i);
  while (bin.size() % 4) bin.push_back('\0');

  Json gltf;
  gltf["asset"] = {{"version", "2.0"}, {"generator", "vx_scenerymaker"}};
  gltf["scene"] = 0;
  // Json::array is spelled out because a plain brace list made only of string-first pairs would
  // become an object.
  gltf["scenes"] = Json::array({{{"nodes", Json::array({0})}}});
  gltf["nodes"] = Json::array({{{"name", name}, {"mesh", 0}}});
  Json attributes = {{"POSITION", 0}, {"NORMAL", 1}};
  gltf["meshes"] =
      Json::array({{{"name", name}, {"primitives", Json::array({{{"attributes", attributes}, {"indices", 2}}})}}});
  gltf["buffers"] = Json::array({{{"byteLength", bin.size()}}});
  gltf["bufferViews"] = Json::array({
      {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", vertexBytes}, {"target", kArrayBuffer}},
      {{"buffer", 0}, {"byteOffset", vertexBytes}, {"byteLength", vertexBytes}, {"target", kArrayBuffer}},
      {{"buffer", 0},
       {"byteOffset", 2 * vertexBytes},
       {"byteLength", indices.size() * 2},
       {"target", kElementArrayBuffer}},
  });
  // Needs a shape with at least one vertex, as the bounds start from the first. glTF requires min
  // and max on the position accessor.
  glm::vec3 lo(positions[0]), hi(positions[0]);
  for (const glm::vec3& p : positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
  gltf["accessors"] = Json::array({
      {{"bufferView", 0},
       {"componentType", kFloat},
       {"count", positions.size()},
       {"type", "VEC3"},
       {"min", Vec(lo)},
       {"max", Vec(hi)}},
      {{"bufferView", 1}, {"componentType", kFloat}, {"count", normals.size()}, {"type", "VEC3"}},
      {{"bufferView", 2}, {"componentType", kUnsignedShort}, {"count", indices.size()}, {"type", "SCALAR"}},
  });
  std::string json = gltf.dump();
  while (json.size() % 4) json.push_back(' ');

  std::string out;
  Append(out, kGlbMagic);
  Append(out, uint32_t{2});
  // The file header is 12 bytes and each chunk header 8, and both chunks count with their padding:
  // 800 bytes of JSON and 2468 of data give 3296.
  Append(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  Append(out, static_cast<uint32_t>(json.size()));
  Append(out, kJsonChunk);
  out += json;
  Append(out, static_cast<uint32_t>(bin.size()));
  Append(out, kBinChunk);
  out += bin;
  return out;
}

}  // namespace vx::scenery
