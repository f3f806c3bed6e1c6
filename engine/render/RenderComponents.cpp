/*
 * Enters the six render component types, Environment included, in the ComponentType registry. A
 * new component type needs its own line here to be registered along with them.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace vx {

void RegisterRenderComponents() {
  ComponentType::Register(Camera::StaticType());
  ComponentType::Register(Light::StaticType());
  ComponentType::Register(MeshRenderer::StaticType());
  ComponentType::Register(ParticleSystem::StaticType());
  ComponentType::Register(Animator::StaticType());
  ComponentType::Register(Environment::StaticType());
}

}  // namespace vx
