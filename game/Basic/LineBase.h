// The launch platform the line waits on at the start of a level: it holds the
// line (parented, kinematic, its component off) and the camera follower off
// until launched by a button or a tap, then sinks, turns the line, ends the
// menu's preview music, and after its sinking time lets the line go.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace vx {
class AudioSource;
}

namespace VornexTemplate::Basic {

class MainLine;

class LineBase : public vx::Component {
  VX_COMPONENT(LineBase)
 public:
  vx::Weak<Basic::MainLine> MainLine;  // the scene's line, found at creation
  vx::Weak<vx::AudioSource> Audio;     // on the object tagged "DontDestroyOnLoad", refreshed every frame
  vx::Vec3 DownPosition{0.0f};         // sinking target: (0, local y - DownValue - 0.01, 0), set at creation
  vx::Vec3 DownRotation{0.0f};         // local Euler degrees the line turns to while sinking
  float DownTime = 1.5f;               // seconds of sinking and turning, and until the line is let go
  float DownValue = 2.0f;              // how far the platform sinks (plus 0.01)
  float LandEffectDeviation = 0.5f;    // height added to the launch effect's position
  bool ControlledByUI = true;          // true: only LaunchBase launches; false: a tap or space does
  bool Done = false;                   // launched; a platform launches once

  void OnCreate() override;
  void OnStart() override;
  void Tick() override;

  // Bound to a user-interface button.
  void LaunchBase();
  // Run by the delayed call "Starting": lets go of the line.
  void Starting();

 private:
  void Launch();
  void KillPoseTweens();
  void FindPreviewSong();  // Audio <- the song on the object tagged "DontDestroyOnLoad"
  void HoldCamera(bool held);
};

}  // namespace VornexTemplate::Basic
