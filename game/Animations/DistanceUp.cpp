/*
 * Remembers an object's place, sinks it, and tweens it back up once. OnCreate must run before
 * OnStart, or the lowered position would be stored as the place to return to. Tick then checks
 * each frame until the run has started and CheckObject is near.
 */
#include "game/Animations/DistanceUp.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/MainLine.h"

#include <glm/geometric.hpp>

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(DistanceUp)

void DistanceUp::Describe(vx::TypeBuilder<DistanceUp>& t) {
  t.Field("CheckObject", &DistanceUp::CheckObject)
      .Field("DownValue", &DistanceUp::DownValue)
      .Field("CheckDistance", &DistanceUp::CheckDistance)
      .Field("Ease", &DistanceUp::Ease)
      .Field("Time", &DistanceUp::Time);
}

void DistanceUp::OnCreate() { OriginalPosition = GetTransform().Position(); }

void DistanceUp::OnStart() {
  vx::Transform& t = GetTransform();
  const vx::Vec3 p = t.Position();
  t.SetPosition({p.x, p.y - DownValue, p.z});
}

void DistanceUp::Tick() {
  if (rising_) return;
  const auto* line = GetWorld().FindFirst<Basic::MainLine>();
  if (!line || !line->start) return;
  const vx::SceneObject* check = CheckObject.Get();
  if (!check) return;
  vx::Transform& t = GetTransform();
  // Measured from the sunk position: 10 units down with CheckDistance 20, an object at the
  // original height triggers at about 17.3 units horizontally.
  if (glm::distance(check->GetTransform().Position(), t.Position()) > CheckDistance) return;
  vx::Tweens::Of(GetWorld()).MoveTo(t, OriginalPosition, Time, Ease);
  rising_ = true;
}

}  // namespace VornexTemplate::Animations
