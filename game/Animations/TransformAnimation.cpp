/*
 * Starts up to three independent tweens, for position, rotation and scale, on the component's own
 * object. Tick starts them once the song reaches WaitTime, and the LaunchAnimation operation
 * starts them on request. Both routes go through LaunchAnimation, whose Done flags keep a channel
 * from starting twice. Get works the other way, reading the current pose into the targets.
 */
#include "game/Animations/TransformAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(TransformAnimation)

void TransformAnimation::Ani_Position::Describe(vx::TypeBuilder<Ani_Position>& r) {
  r.Field("Position", &Ani_Position::Position)
      .Field("Ease", &Ani_Position::Ease)
      .Field("Time", &Ani_Position::Time)
      .Field("SpaceWorld", &Ani_Position::SpaceWorld);
}

void TransformAnimation::Ani_Rotation::Describe(vx::TypeBuilder<Ani_Rotation>& r) {
  r.Field("Rotation", &Ani_Rotation::Rotation)
      .Field("Ease", &Ani_Rotation::Ease)
      .Field("Time", &Ani_Rotation::Time)
      .Field("SpaceWorld", &Ani_Rotation::SpaceWorld);
}

void TransformAnimation::Ani_Scale::Describe(vx::TypeBuilder<Ani_Scale>& r) {
  r.Field("Scale", &Ani_Scale::Scale).Field("Ease", &Ani_Scale::Ease).Field("Time", &Ani_Scale::Time);
}

void TransformAnimation::Describe(vx::TypeBuilder<TransformAnimation>& t) {
  t.Field("EnablePosition", &TransformAnimation::EnablePosition)
      .Field("Position", &TransformAnimation::Position)
      .Field("EnableRotation", &TransformAnimation::EnableRotation)
      .Field("Rotation", &TransformAnimation::Rotation)
      .Field("EnableScale", &TransformAnimation::EnableScale)
      .Field("Scale", &TransformAnimation::Scale)
      .Field("LaunchByTime", &TransformAnimation::LaunchByTime)
      .Help("时间启动动画，若为false则是触发器启动")
      .Field("WaitTime", &TransformAnimation::WaitTime)
      .Help("启动动画等待时间，仅LaunchByTime为true时有效")
      .Operation("LaunchAnimation", &TransformAnimation::LaunchAnimation);
}

void TransformAnimation::Tick() {
  // The line lives as long as the level, and the look-up is served from a registry.
  auto* line = GetWorld().FindFirst<Basic::MainLine>();
  if (!line || !LaunchByTime) return;
  vx::AudioSource* song = line->start_audio.Get();
  // Still true on later frames, so LaunchAnimation is called again each time and relies on its
  // Done flags. With WaitTime 12.5, a frame at 12.49 does nothing and one at 12.51 launches.
  if (song && song->Time() >= WaitTime) LaunchAnimation();
}

// The flags are set when a tween starts, not when it ends. A channel that is disabled now keeps
// its flag clear, so a later call can still launch it once enabled.
void TransformAnimation::LaunchAnimation() {
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  vx::Transform& t = GetTransform();
  if (EnablePosition && !Done_Pos) {
    if (Position.SpaceWorld)
      tweens.MoveTo(t, Position.Position, Position.Time, Position.Ease);
    else
      tweens.MoveLocalTo(t, Position.Position, Position.Time, Position.Ease);
    Done_Pos = true;
  }
  if (EnableRotation && !Done_Rot) {
    if (Rotation.SpaceWorld)
      tweens.RotateTo(t, Rotation.Rotation, Rotation.Time, Rotation.Ease);
    else
      tweens.RotateLocalTo(t, Rotation.Rotation, Rotation.Time, Rotation.Ease);
    Done_Rot = true;
  }
  // Scale has no world variant to choose, unlike the two channels above.
  if (EnableScale && !Done_Sca) {
    tweens.ScaleTo(t, Scale.Scale, Scale.Time, Scale.Ease);
    Done_Sca = true;
  }
}

// Reads each pose in the space its tween will use, so a captured target means the same place when
// launched. Disabled channels keep their values.
void TransformAnimation::Get() {
  const vx::Transform& t = GetTransform();
  if (EnablePosition) Position.Position = Position.SpaceWorld ? t.Position() : t.LocalPosition();
  if (EnableRotation) Rotation.Rotation = Rotation.SpaceWorld ? t.Euler() : t.LocalEuler();
  if (EnableScale) Scale.Scale = t.LocalScale();
}

}  // namespace VornexTemplate::Animations
