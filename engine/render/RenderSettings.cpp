/*
 * Hands out a world's scene-wide render settings through World::Require.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace vx {

RenderSettings& RenderSettings::Of(World& world) { return world.Require<RenderSettings>(); }

}  // namespace vx
