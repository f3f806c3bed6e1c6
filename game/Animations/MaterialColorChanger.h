// A trigger volume that eases a shared material's main colour when the line
// enters it, and puts the material back to OriginalColor at every level load:
// materials live for the whole program, across loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

namespace vx {
class Material;
}

namespace VornexTemplate::Animations {

class MaterialColorChanger : public vx::Component {
  VX_COMPONENT(MaterialColorChanger)
 public:
  vx::Weak<vx::Material> Material;               // required
  vx::Color OriginalColor = vx::Color::White();  // given to the material at start
  vx::Color Color = vx::Color::White();          // target on entry
  vx::Ease Ease = vx::Ease::InOutSine;
  float Time = 0.0f;  // seconds

  void OnStart() override;
  void OnTriggerEnter(vx::Collider& other) override;

 private:
  friend struct Captures;
  // "GetOriginalColor": the material's current colour into OriginalColor.
  void Get();
};

}  // namespace VornexTemplate::Animations
