// The result screen: level name, percentage, diamonds out of the level's
// total, three crown images in the normal style or, once the level's perfect
// record is set, the perfect style, and a badge for a perfect run. It only
// reads the line and the records; the line shows it (MainLine::GameOver).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vx {
class Image;
class RawImage;
class Text;
class Texture;
}  // namespace vx

namespace VornexTemplate::Basic {
class MainLine;
}

namespace VornexTemplate::UI {

class GameOver : public vx::Component {
  VX_COMPONENT(GameOver)
 public:
  vx::Weak<vx::Text> LevelNameText;
  vx::Weak<vx::Text> DiamondText;     // count/total
  vx::Weak<vx::Text> PercentageText;  // 73%
  vx::Weak<vx::RawImage> NormalCrown1;
  vx::Weak<vx::RawImage> NormalCrown2;
  vx::Weak<vx::RawImage> NormalCrown3;
  vx::Weak<vx::RawImage> PerfectCrown1;
  vx::Weak<vx::RawImage> PerfectCrown2;
  vx::Weak<vx::RawImage> PerfectCrown3;
  vx::Weak<vx::Image> PerfectImage;  // the perfect-run badge
  // Whether the current level's perfect record is set. Class-wide, so it
  // keeps its value across scene loads; tests reset it.
  static inline bool IsPerfect = false;
  vx::Weak<vx::Texture> NormalCrown;        // lit, normal style
  vx::Weak<vx::Texture> NormalCrown_Grey;   // unlit, normal style
  vx::Weak<vx::Texture> PerfectCrown;       // lit, perfect style
  vx::Weak<vx::Texture> PerfectCrown_Grey;  // unlit, perfect style

  void OnCreate() override;
  void Tick() override;

  // Shows the style's three crown images, lit from the left as many as the
  // line's CrownCount, and hides the other style's.
  void Crown(bool Perfect);

 private:
  vx::Weak<Basic::MainLine> MainLine;  // the scene's line, found at creation
};

}  // namespace VornexTemplate::UI
