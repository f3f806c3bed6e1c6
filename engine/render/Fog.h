#pragma once

#include "engine/core/FieldType.h"
#include "engine/math/Color.h"

#include <array>
#include <cstdint>

namespace vx {

// Numbered as scene data stores them.
enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// Scene-wide distance fog. Distances are from the camera, in world units.
struct Fog {
  bool enabled = false;
  FogMode mode = FogMode::ExponentialSquared;
  Color color{0.5f, 0.5f, 0.5f, 1.0f};
  float start = 0.0f;     // linear: where fog begins
  float end = 300.0f;     // linear: where fog is complete
  float density = 0.01f;  // exponential formulas

  // How much of the surface colour is left at `distance` (1 none fogged .. 0 all fog).
  float Visibility(float distance) const;
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<EnumName, 3> EnumNames(FogMode) {
  return {{{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}}};
}

}  // namespace vx
