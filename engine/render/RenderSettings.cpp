/*
 * Looks up a world's render settings and adds the subsystem only when absent.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace vx {

RenderSettings& RenderSettings::Of(World& world) {
  if (RenderSettings* s = world.Get<RenderSettings>()) return *s;
  return world.AddSubsystem<RenderSettings>();
}

}  // namespace vx
