// Pausing a level: the pause button (a corner of the level's canvas), the
// pause key (Escape) and the window losing the focus (the page going to the
// background) stop the game, the song and the physics and show the pause
// screen; its resume button (or the key again) counts down three beats of the
// song, the count shown, before the line moves and the song plays on from
// where it stopped. The restart and menu buttons of the screen load a scene
// (bound beside `Leave` to a SceneLoader's Click).
//
// Stopped means game time stands still (the world's time scale 0): the line,
// the physics, delayed calls, tweens and the song's clock do not advance, and
// the game reads no tap while the screen or the count is up (the interface's
// own clicks are read before it). A tap on the pause button is the button's,
// never a turn of the line. The run's records are written only by the rules
// of the run's end: a paused run, or one left from the pause screen, writes
// nothing.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace vx {
class SceneObject;
class Text;
}  // namespace vx

namespace VornexTemplate::Basic {
class MainLine;
}

namespace VornexTemplate::UI {

class PauseMenu : public vx::Component {
  VX_COMPONENT(PauseMenu)
 public:
  vx::Weak<vx::SceneObject> PauseButton;  // the corner button that pauses
  vx::Weak<vx::SceneObject> Screen;       // the pause screen, shown while paused
  vx::Weak<vx::Text> Count;               // shows 3, 2, 1 before the line moves again
  float Beat = 0.5f;                      // seconds of one beat of the level's song (60 / BPM)
  int32_t PauseKey = 27;                  // Escape: pauses, and on the pause screen resumes
  vx::Weak<Basic::MainLine> line;         // the scene's line, found at start

  bool Paused = false;        // the pause screen is up
  bool CountingDown = false;  // resumed; the count is running
  float CountLeft = 0.0f;     // seconds of the count still to run (wall time)

  static constexpr int kExecutionOrder = -100;  // before every game component reads this frame's taps
  static constexpr int kCountBeats = 3;
  // Frame times add up with float error: a count of whole frames ends on its last frame, not one after.
  static constexpr float kCountTolerance = 1e-4f;

  void OnStart() override;
  void Tick() override;
  void OnDestroy() override;

  // Bound to the pause button.
  void Pause();
  // Bound to the pause screen's resume button.
  void Resume();
  // Bound before a SceneLoader's Click on the restart and menu buttons: game time runs again for the next scene.
  void Leave();
  // Bound after Continue's Click on the revival prompt's accept button: the
  // same count, then the run starts by itself (no tap of the click's is a start).
  void CountIn();

 private:
  bool CanPause() const;
  bool PressOnPauseButton() const;
  void ShowCount();
  bool songWasPlaying_ = false;
  bool startsRun_ = false;  // the count is a revival's count-in
  float timeScale_ = 1.0f;  // the world's, as it was when paused
};

}  // namespace VornexTemplate::UI
