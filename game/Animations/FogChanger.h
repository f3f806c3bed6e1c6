// A trigger volume that changes the scene fog when the line enters it: fog on
// or off and the formula switch at once; colour, distances and density ease.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

#include <array>
#include <cstdint>

namespace VornexTemplate::Animations {

class FogChanger : public vx::Component {
  VX_COMPONENT(FogChanger)
 public:
  // The component's own numbering, translated to the engine's by meaning.
  enum class FogMode : int32_t { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

  bool EnableFog = true;
  FogMode Mode = FogMode::Linear;
  vx::Color FogColor = vx::Color::White();
  float FogStart = 0.0f;  // world units, linear fog
  float FogEnd = 75.0f;
  float FogDensity = 0.02f;  // exponential formulas
  vx::Ease Ease = vx::Ease::InOutSine;
  float Time = 0.0f;  // seconds, of all four tweens

  void OnTriggerEnter(vx::Collider& other) override;

 private:
  friend struct Captures;
  // "GetFogData": the scene fog into the target fields.
  void Get();
  // "GetFogColorFromCameraChanger": FogColor from the CameraChanger beside this one.
  void Get2();
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<vx::EnumName, 3> EnumNames(FogChanger::FogMode) {
  return {{{"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2}}};
}

}  // namespace VornexTemplate::Animations
