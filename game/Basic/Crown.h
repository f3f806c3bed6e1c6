// A crown on the course: a collectible and a checkpoint. Collecting it counts
// it, records where a revival resumes (heading, song position, percentage, and
// the course as the line had it there), hides it and flies an effect in an arc
// to its icon; Revival puts a lost line back at it with that course.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentView.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/Basic/MainLine.h"

#include <optional>
#include <vector>

namespace VornexTemplate::Basic {

class CrownIcon;
class Diamond;
class PathTrigger;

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
  // A path trigger with state of its own acted on the line since this crown
  // was taken (MainLine::Passed); true the first time.
  bool NotePassed(PathTrigger& trigger);
  // The effect's flight, one step per frame, the first in the frame it starts.
  vx::Routine EfectShoot();

 private:
  vx::Weak<Basic::MainLine> MainLine;      // the scene's line, looked up every frame and at each entry
  vx::Weak<vx::SceneObject> EffectObject;  // the flying copy of CrownEffect
  bool Get = false;                        // collected
  bool Used = false;                       // a revival has charged this crown
  // Everything else a revival here gives back, recorded with the resume data
  // above at each entry: the course as the line had it (none until the first
  // entry), and the path triggers with state of their own passed since, in order.
  std::optional<Basic::MainLine::CourseState> Course;
  std::vector<vx::Weak<PathTrigger>> PassedTriggers;
  // A live view of the diamonds, refreshed every frame at no cost whatever the
  // course holds; a revival shows what it holds when it runs.
  vx::ComponentView<Diamond> Diamonds;
  bool ParticleRunning = false;   // the effect is flying
  float DistanceToTarget = 0.0f;  // crown to icon, measured at start
  float MoveSpeed = 0.0f;         // flight speed, units per second
  float ShootAngle = 60.0f;       // the effect's largest upward pitch, degrees

  void Record(const Basic::MainLine& line);
  void FadeOverlay(float alpha);
};

}  // namespace VornexTemplate::Basic
