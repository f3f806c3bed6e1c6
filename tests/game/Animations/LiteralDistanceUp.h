// The proximity rise exactly as designed: a new rise tween in every frame in
// range, none ever killed. DistanceUp must show the same poses, frame by frame,
// with at most two tweens alive; the test and the benchmark compare both.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/MainLine.h"

#include <glm/geometric.hpp>

namespace VornexTemplate::Animations::test {

class LiteralDistanceUp : public vx::Component {
  VX_COMPONENT(LiteralDistanceUp)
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
    const auto* line = GetWorld().FindFirst<Basic::MainLine>();
    if (!line || !line->start) return;
    const vx::SceneObject* check = CheckObject.Get();
    if (!check) return;
    if (glm::distance(check->GetTransform().Position(), GetTransform().Position()) <= CheckDistance)
      vx::Tweens::Of(GetWorld()).MoveTo(GetTransform(), original_, Time, Ease);
  }

 private:
  vx::Vec3 original_{0.0f};
};

inline const vx::ComponentType& LiteralDistanceUp::StaticType() {
  static const vx::ComponentType type = vx::MakeComponentType<LiteralDistanceUp>();
  return type;
}
inline void LiteralDistanceUp::Describe(vx::TypeBuilder<LiteralDistanceUp>&) {}

}  // namespace VornexTemplate::Animations::test
