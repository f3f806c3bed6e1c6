// An image whose colour swings between two colours, each leg taking `Times`
// seconds; the next leg starts in the first frame the colour has reached the
// end of the current one.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace VornexTemplate::UI {

class LoadingBlock : public vx::Component {
  VX_COMPONENT(LoadingBlock)
 public:
  vx::Color Color1;    // one end of the swing
  vx::Color Color2;    // the other end
  float Times = 0.0f;  // seconds per leg

  void OnStart() override;
  void Tick() override;

  // A leg towards Color1.
  void frist();
  // A leg towards Color2.
  void second();
};

}  // namespace VornexTemplate::UI
