// A marker at a point where the line should turn. In normal play it is a
// hint that bursts when the player taps while the line is over it; in
// autoplay its zone is a needle down its centre and it turns the line itself
// when the line crosses it, once, then bursts.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class GuideTap : public vx::Component {
  VX_COMPONENT(GuideTap)
 public:
  static constexpr float kHintWidth = 1.0f;      // zone across, in normal play
  static constexpr float kNeedleWidth = 0.001f;  // zone across, in autoplay
  static constexpr float kZoneLength = 1.5f;     // along the marker's local z (down, as the maker drops it)

  vx::Weak<vx::SceneObject> PlayEffect;  // copied where the marker is consumed
  bool AutoPlay = false;                 // true: the marker turns the line itself
  bool Done = false;                     // set when an autoplay marker has turned the line

  void OnStart() override;
  void Tick() override;
  void OnTriggerStay(vx::Collider& other) override;

 private:
  void SizeZone();
  void Consume();
};

}  // namespace VornexTemplate::Basic
