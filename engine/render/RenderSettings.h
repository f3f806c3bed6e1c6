#pragma once

#include "engine/core/Subsystem.h"
#include "engine/math/Color.h"
#include "engine/render/Fog.h"

namespace vx {

class World;

// Scene-wide render settings: fog, ambient light and the sky that sky-box
// clearing draws. One per world; scene loads may replace the values.
class RenderSettings final : public Subsystem {
 public:
  Fog fog;
  Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
  // The sky is a vertical gradient: zenith above, horizon at eye level, ground below.
  Color skyZenith{0.25f, 0.45f, 0.80f, 1.0f};
  Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
  Color skyGround{0.35f, 0.33f, 0.30f, 1.0f};

  // The world's settings (World::Require).
  static RenderSettings& Of(World& world);
};

}  // namespace vx
