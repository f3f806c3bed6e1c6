// A trigger volume that gives a camera a new look when the line enters it:
// clear mode and projection switch at once, background colour, field of view
// and orthographic size ease to their targets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

#include <array>
#include <cstdint>

namespace vx {
class Camera;
}

namespace VornexTemplate::Animations {

class CameraChanger : public vx::Component {
  VX_COMPONENT(CameraChanger)
 public:
  // The component's own numbering, translated to the engine's by meaning.
  enum class ClearFlags : int32_t { Skybox = 0, SolidColor = 1 };
  enum class Projection : int32_t { Perspective = 0, Orthographic = 1 };

  vx::Weak<vx::Camera> Camera;  // required
  ClearFlags clearFlags = ClearFlags::SolidColor;
  vx::Color BackgroundColor = vx::Color::White();
  Projection projection = Projection::Perspective;
  float FieldOfView = 60.0f;  // degrees, 0..179; "仅Perspective像机下可使用"
  float CameraSize = 17.5f;   // "仅Orthographic像机下可使用"
  vx::Ease Ease = vx::Ease::InOutSine;
  float Time = 0.0f;  // seconds, of all three tweens

  void OnTriggerEnter(vx::Collider& other) override;

 private:
  friend struct Captures;
  // "GetDataFromCamera": the camera's current look into the target fields.
  void Get();
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<vx::EnumName, 2> EnumNames(CameraChanger::ClearFlags) {
  return {{{"Skybox", 0}, {"SolidColor", 1}}};
}
constexpr std::array<vx::EnumName, 2> EnumNames(CameraChanger::Projection) {
  return {{{"Perspective", 0}, {"Orthographic", 1}}};
}

}  // namespace VornexTemplate::Animations
