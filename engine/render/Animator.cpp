/*
 * Advances a playback time each tick and writes the clip's pose at that time to the object's local
 * transform, replacing position, rotation and scale together.
 */
#include "engine/render/Animator.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace vx {

VX_DEFINE_COMPONENT(Animator)

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("clip", &Animator::clip).Field("speed", &Animator::speed).Operation("Play", &Animator::Play);
}

void Animator::Play(float time) {
  *time_ = time;
  Apply();
}

void Animator::Tick() {
  *time_ += GetWorld().Time().deltaTime * speed;
  Apply();
}

void Animator::Apply() {
  const AnimationClip* c = clip.Get();
  // Without keys the transform stays as it is, though Tick has already advanced the time.
  if (!c || c->Keys().empty()) return;
  const PoseKey pose = c->Sample(*time_);
  Transform& t = GetTransform();
  t.SetLocalPosition(pose.position);
  t.SetLocalRotation(pose.rotation);
  t.SetLocalScale(pose.scale);
}

}  // namespace vx
