// A trigger volume that eases an image widget's colour, alpha included, when
// the line enters it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

namespace vx {
class Image;
}

namespace VornexTemplate::Animations {

class ImageColorChanger : public vx::Component {
  VX_COMPONENT(ImageColorChanger)
 public:
  vx::Weak<vx::Image> Image;  // required
  vx::Color Color = vx::Color::White();
  vx::Ease Ease = vx::Ease::InOutSine;
  float Time = 0.0f;  // seconds

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Animations
