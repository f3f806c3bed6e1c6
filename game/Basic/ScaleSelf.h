// Makes its object shrink away to nothing a few seconds after it starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::Basic {

class ScaleSelf : public vx::Component {
  VX_COMPONENT(ScaleSelf)
 public:
  // Fixed, not designer-set: every ScaleSelf behaves the same.
  vx::Vec3 scale{0.0f, 0.0f, 0.0f};  // target local scale
  float waittime = 3.0f;             // base delay before shrinking
  float scaletime = 1.5f;            // base duration of the shrinking

  void OnStart() override;
  void Scale();
};

}  // namespace VornexTemplate::Basic
