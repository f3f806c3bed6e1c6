// A crown on the course: a collectible and a checkpoint. Collecting it counts
// it, records where a revival resumes (heading, song position, percentage),
// hides it and flies an effect in an arc to its icon; Revival puts a lost line
// back at it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentView.h"
#include "engine/core/ObjectView.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::Basic {

class CrownIcon;
class Diamond;
class MainLine;

class Crown : public vx::Component {
  VX_COMPONENT(Crown)
 public:
  vx::Weak<Basic::CrownIcon> CrownIcon;       // the icon this crown lights
  vx::Weak<vx::SceneObject> CrownEffect;      // template of the effect flown to the icon
  bool AutoRecord = true;                     // capture the resume data below from the line at each entry
  vx::Vec3 RevivalForward{0.0f, 0.0f, 0.0f};  // heading given on revival, world Euler degrees
  float RevivalAudioTime = 0.0f;              // song position set on revival, seconds
  int RevivalPercentage = 0;                  // percentage set on revival

  void OnStart() override;
  void Tick() override;

  // The line entered the crown's zone (every entry, from CrownTrigger).
  void EnterTrigger();
  // Puts the line back here; from MainLine::GameRevival.
  void Revival();
  // The effect's flight, one step per frame, the first in the frame it starts.
  vx::Routine EfectShoot();

 private:
  vx::Weak<Basic::MainLine> MainLine;      // the scene's line, looked up every frame and at each entry
  vx::Weak<vx::SceneObject> EffectObject;  // the flying copy of CrownEffect
  bool Get = false;                        // collected
  bool Used = false;                       // a revival has charged this crown
  // Live views of the line's body pieces and of the diamonds, refreshed every
  // frame at no cost whatever the course holds; a revival acts on what they
  // hold when it runs.
  vx::ObjectView Tails;
  vx::ComponentView<Diamond> Diamonds;
  bool ParticleRunning = false;   // the effect is flying
  float DistanceToTarget = 0.0f;  // crown to icon, measured at start
  float MoveSpeed = 0.0f;         // flight speed, units per second
  float ShootAngle = 60.0f;       // the effect's largest upward pitch, degrees

  void FadeOverlay(float alpha);
};

}  // namespace VornexTemplate::Basic
