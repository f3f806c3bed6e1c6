// Writes a shape as a binary glTF 2.0 file (.glb): one mesh of one triangle
// primitive with positions, normals and 16-bit indices, in one buffer. The
// same shape gives the same bytes on every platform.
#pragma once

#include "Shape.h"

#include <string>

namespace vx::scenery {

// The .glb file's bytes; `name` names the mesh and its node.
std::string GlbBytes(const Shape& shape, const std::string& name);

}  // namespace vx::scenery
