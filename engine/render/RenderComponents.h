// engine/render — what the game draws and how: cameras, lights, fog, materials,
// textures, sprites, meshes (built-in and glTF), mesh renderers, particle
// effects, animators, quality levels, and the OpenGL 3.3 renderer that draws
// them (Renderer, GlContext). Depends on engine/core, engine/math, SDL2,
// SDL2_image, libepoxy and tinygltf. It draws no user interface (engine/ui
// plugs into the renderer as an overlay) and loads no scene files.
#pragma once

namespace vx {

// Registers Camera, Light, MeshRenderer, ParticleSystem and Animator by name for scene files.
void RegisterRenderComponents();

}  // namespace vx
