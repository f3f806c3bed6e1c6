#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace vx {

// Meshes every scene can name without a file. Unit sized, centred on the origin.
std::unique_ptr<Mesh> MakeCubeMesh(std::string name = "Cube");      // 1 x 1 x 1
std::unique_ptr<Mesh> MakeSphereMesh(std::string name = "Sphere");  // diameter 1
std::unique_ptr<Mesh> MakePlaneMesh(std::string name = "Plane");    // 10 x 10 in xz, facing +y
std::unique_ptr<Mesh> MakeQuadMesh(std::string name = "Quad");      // 1 x 1 in xy, facing -z
std::unique_ptr<Mesh> MakeGemMesh(std::string name = "Gem");        // cut stone, 1 tall
std::unique_ptr<Mesh> MakeCrownMesh(std::string name = "Crown");    // band with five points

// The shared built-in mesh of that name ("Cube", "Sphere", "Plane", "Quad",
// "Gem", "Crown"), or nullptr. Lives as long as the program.
Mesh* BuiltinMesh(std::string_view name);

}  // namespace vx
