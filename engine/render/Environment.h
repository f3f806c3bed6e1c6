// A scene's own render settings: fog, ambient light and sky. When it is
// created (as its scene loads) it writes them into the world's
// RenderSettings, so every load of a level starts with its own fog whatever
// an earlier attempt changed; without one, a scene keeps the settings as they
// are. One per scene; a second one created later overwrites the first's.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Fog.h"

namespace vx {

class Environment : public Component {
  VX_COMPONENT(Environment)
 public:
  // The defaults are RenderSettings' own.
  bool fogEnabled = false;
  FogMode fogMode = FogMode::ExponentialSquared;  // numbered as docs/render.md gives
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
  float fogDensity = 0.01f;
  Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
  Color skyZenith{0.25f, 0.45f, 0.80f, 1.0f};
  Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
  Color skyGround{0.35f, 0.33f, 0.30f, 1.0f};

  void OnCreate() override;
};

}  // namespace vx
