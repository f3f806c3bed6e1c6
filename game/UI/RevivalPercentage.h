// The revival prompt's progress display: the line's live percentage as text
// and as the fill of a bar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vx {
class Image;
class Text;
}  // namespace vx

namespace VornexTemplate::UI {

class RevivalPercentage : public vx::Component {
  VX_COMPONENT(RevivalPercentage)
 public:
  vx::Weak<vx::Text> PercentageText;
  vx::Weak<vx::Image> PercentageBar;  // filled to percentage / 100

  void Tick() override;

 private:
  float b = 0.0f;  // the line's percentage as a float, refreshed every frame
};

}  // namespace VornexTemplate::UI
