// The proximity rise worked out by hand, with no tween: from the first frame in
// range (while the run is under way) the pose is the eased blend of the sunk
// place and the original one over Time, then stays home. DistanceUp must show
// the same poses frame by frame; the test and the benchmark compare both.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "game/Basic/MainLine.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <optional>

namespace VornexTemplate::Animations::test {

class ReferenceRise : public vx::Component {
  VX_COMPONENT(ReferenceRise)
 public:
  vx::Weak<vx::SceneObject> CheckObject;
  float DownValue = 10.0f;
  float CheckDistance = 20.0f;
  vx::Ease Ease = vx::Ease::InOutSine;
  float Time = 1.0f;

  void OnCreate() override { original_ = GetTransform().Position(); }
  void OnStart() override {
    const vx::Vec3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, p.y - DownValue, p.z});
  }
  void Tick() override {
    if (from_) return;
    const auto* line = GetWorld().FindFirst<Basic::MainLine>();
    if (!line || !line->start) return;
    const vx::SceneObject* check = CheckObject.Get();
    if (!check) return;
    if (glm::distance(check->GetTransform().Position(), GetTransform().Position()) > CheckDistance) return;
    from_ = GetTransform().Position();
    duration_ = Time;
  }
  // After the frame's tweens: the rise has run for every frame since it began, this one too.
  void LateTick() override {
    if (!from_) return;
    elapsed_ += GetWorld().Time().deltaTime;
    const float k = duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    GetTransform().SetPosition(*from_ + (original_ - *from_) * vx::ApplyEase(Ease, k));
  }

 private:
  vx::Vec3 original_{0.0f};
  std::optional<vx::Vec3> from_;  // where the rise began
  float duration_ = 0.0f;         // Time when it began
  float elapsed_ = 0.0f;
};

inline const vx::ComponentType& ReferenceRise::StaticType() {
  static const vx::ComponentType type = vx::MakeComponentType<ReferenceRise>();
  return type;
}
inline void ReferenceRise::Describe(vx::TypeBuilder<ReferenceRise>&) {}

}  // namespace VornexTemplate::Animations::test
