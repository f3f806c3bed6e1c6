// Internal to the renderer and the UI overlay: GPU copies of meshes and
// textures, made on first use, refreshed when the asset's version changes and
// dropped once the asset is gone. Needs a current OpenGL context.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include "engine/render/gl/Gl.h"

#include <cstdint>
#include <unordered_map>

namespace vx::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
};

// Vertex attribute locations shared by every shader.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kModel = 3,          // 3..6: the instance's model matrix, one column each
  kInstanceColor = 7,  // multiplies the material colour
  kInstanceFlags = 8,  // x: receives shadows
};

// One instance as the shaders read it.
struct InstanceData {
  float model[16];
  float color[4];
  float flags[4];
};

class GpuResources {
 public:
  GpuResources();
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  const GpuMesh& MeshFor(const Mesh& mesh);
  GLuint TextureFor(const Texture& texture);
  // A 1x1 white texture, for untextured draws.
  GLuint White() const { return white_; }
  // Frees GPU copies of assets that no longer exist.
  void Collect();

  // Points the instance attributes of the bound VAO at `firstInstance` of the bound instance buffer.
  static void BindInstances(size_t firstInstance);

 private:
  struct MeshEntry {
    Weak<Mesh> asset;
    GpuMesh gpu;
  };
  struct TextureEntry {
    Weak<Texture> asset;
    GLuint id = 0;
    uint64_t version = 0;
  };
  static uint64_t Key(const Trackable& t) { return (uint64_t(t.HandleSlot()) << 32) | t.HandleGeneration(); }
  std::unordered_map<uint64_t, MeshEntry> meshes_;
  std::unordered_map<uint64_t, TextureEntry> textures_;
  GLuint white_ = 0;
};

}  // namespace vx::gl
