/*
 * Keeps a vertex array with its buffers for each mesh and a GL texture for each texture asset, in
 * maps keyed by handle slot and generation. MeshFor and TextureFor create the GL objects on first
 * request and upload again when the asset's version differs from the stored one. Collect frees
 * entries whose weak handle has gone empty. BindInstances supplies the instance attribute pointers
 * that MeshFor leaves unset, so it is needed before an instanced draw.
 */
#include "engine/render/gl/GpuResources.h"

#include <cstddef>

namespace vx::gl {

namespace {
// Leaves `id` bound to the active texture unit, replacing what the caller had there.
void Upload(GLuint id, int width, int height, const void* rgba) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Mipmaps are built from level 0, so this must follow the upload; the minifying filter below
  // reads them.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

GpuResources::GpuResources() {
  glGenTextures(1, &white_);
  const uint8_t white[4] = {255, 255, 255, 255};
  Upload(white_, 1, 1, white);
}

GpuResources::~GpuResources() {
  for (auto& [key, e] : meshes_) {
    glDeleteVertexArrays(1, &e.gpu.vao);
    glDeleteBuffers(1, &e.gpu.vertices);
    glDeleteBuffers(1, &e.gpu.indices);
  }
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
  glDeleteTextures(1, &white_);
}

const GpuMesh& GpuResources::MeshFor(const Mesh& mesh) {
  // A new entry starts with vao 0, which marks it as not yet created. Map growth does not move
  // entries, so the returned reference holds until Collect erases this one.
  MeshEntry& e = meshes_[Key(mesh)];
  if (e.gpu.vao && e.gpu.version == mesh.Version()) return e.gpu;
  if (!e.gpu.vao) {
    e.asset = const_cast<Mesh*>(&mesh);
    glGenVertexArrays(1, &e.gpu.vao);
    glGenBuffers(1, &e.gpu.vertices);
    glGenBuffers(1, &e.gpu.indices);
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vertices);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Six locations, 3 to 8: four matrix columns, colour and flags. Divisor 1 advances them once
    // per instance instead of once per vertex.
    for (GLuint i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(kModel + i);
      glVertexAttribDivisor(kModel + i, 1);
    }
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so the
    // upload below rebinds only the latter.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.indices);
  }
  glBindVertexArray(e.gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
               mesh.Vertices().data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  e.gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
  e.gpu.version = mesh.Version();
  return e.gpu;
}

GLuint GpuResources::TextureFor(const Texture& texture) {
  TextureEntry& e = textures_[Key(texture)];
  if (e.id && e.version == texture.Version()) return e.id;
  if (!e.id) {
    e.asset = const_cast<Texture*>(&texture);
    glGenTextures(1, &e.id);
  }
  Upload(e.id, texture.Width(), texture.Height(), texture.Pixels().data());
  e.version = texture.Version();
  return e.id;
}

void GpuResources::Collect() {
  std::erase_if(meshes_, [](auto& kv) {
    // The entry holds plain GL names with no destructor, so they must be deleted before it is
    // erased.
    if (kv.second.asset) return false;
    glDeleteVertexArrays(1, &kv.second.gpu.vao);
    glDeleteBuffers(1, &kv.second.gpu.vertices);
    glDeleteBuffers(1, &kv.second.gpu.indices);
    return true;
  });
  std::erase_if(textures_, [](auto& kv) {
    if (kv.second.asset) return false;
    glDeleteTextures(1, &kv.second.id);
    return true;
  });
}

void GpuResources::BindInstances(size_t firstInstance) {
  // OpenGL 3.3 draws have no base instance, so the offset goes into the pointers. An instance is
  // 24 floats, 96 bytes: for firstInstance 2 the columns start at 192, 208, 224 and 240, colour at
  // 256 and flags at 272.
  const size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + i * 4 * sizeof(float)));
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(kInstanceFlags, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, flags)));
}

}  // namespace vx::gl
