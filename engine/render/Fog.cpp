#include "engine/render/Fog.h"

#include <algorithm>
#include <cmath>

namespace vx {

// The shader computes the same formulas; this copy serves tests and game code.
float Fog::Visibility(float distance) const {
  if (!enabled) return 1.0f;
  float f = 1.0f;
  switch (mode) {
    case FogMode::Linear:
      f = end > start ? (end - distance) / (end - start) : (distance < end ? 1.0f : 0.0f);
      break;
    case FogMode::Exponential:
      f = std::exp(-density * distance);
      break;
    case FogMode::ExponentialSquared: {
      const float d = density * distance;
      f = std::exp(-d * d);
      break;
    }
  }
  return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace vx
