// A trigger volume that changes one light when the line enters it: its kind
// and shadow kind switch at once; range, spot angle, colour, intensity and
// shadow strength ease.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

#include <array>
#include <cstdint>

namespace vx {
class Light;
}

namespace VornexTemplate::Animations {

class LightChanger : public vx::Component {
  VX_COMPONENT(LightChanger)
 public:
  // The component's own numbering, translated to the engine's by meaning.
  enum class LightType : int32_t { Directional = 0, Point = 1, Spot = 2 };
  enum class ShadowType : int32_t { NoShadow = 0, HardShadow = 1, SoftShadow = 2 };

  vx::Weak<vx::Light> Light;  // required
  // "Type" in scene data: the C++ name is taken by Component::Type().
  LightType Type_ = LightType::Point;
  float LightRange = 10.0f;  // world units
  float SpotAngle = 30.0f;   // degrees, 1..179
  vx::Color LightColor = vx::Color::White();
  float Intensity = 1.0f;
  ShadowType shadowType = ShadowType::HardShadow;
  float ShadowStrength = 0.5f;  // 0..1
  vx::Ease Ease = vx::Ease::InOutSine;
  float Time = 0.0f;  // seconds, of all five tweens

  void OnTriggerEnter(vx::Collider& other) override;

 private:
  friend struct Captures;
  // "GetDataFromLight": the light's current state into the target fields.
  void Get();
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<vx::EnumName, 3> EnumNames(LightChanger::LightType) {
  return {{{"Directional", 0}, {"Point", 1}, {"Spot", 2}}};
}
constexpr std::array<vx::EnumName, 3> EnumNames(LightChanger::ShadowType) {
  return {{{"NoShadow", 0}, {"HardShadow", 1}, {"SoftShadow", 2}}};
}

}  // namespace VornexTemplate::Animations
