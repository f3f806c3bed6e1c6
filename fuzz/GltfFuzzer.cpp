// A glTF model (.gltf text, or .glb when it starts with the binary magic),
// loaded from a content folder that also holds a buffer file the model may
// name ("tri.bin"). Every outcome is a mesh: the model's or the placeholder.
#include "FuzzFolder.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const fs::path& Content() {
  static const fs::path content = [] {
    const fs::path c = vx::fuzz::ScratchFolder() / "content";
    fs::create_directories(c / "models");
    // One triangle: three float positions, then three 16-bit indices and padding.
    const unsigned char triangle[44] = {0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0,    0,    1, 0, 2, 0, 0, 0};
    vx::fuzz::WriteFile(c / "models" / "tri.bin", triangle, sizeof triangle);
    vx::fuzz::WriteFile(vx::fuzz::ScratchFolder() / "outside.bin", triangle, sizeof triangle);
    return c;
  }();
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const fs::path file = Content() / "models" / (binary ? "m.glb" : "m.gltf");
  vx::fuzz::WriteFile(file, data, size);
  vx::ErrorCapture errors;
  auto mesh = vx::Mesh::Load("m", file, Content());
  if (!mesh || mesh->Indices().empty()) std::abort();  // never nothing to draw
  return 0;
}
