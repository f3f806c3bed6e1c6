// The settings screen's latency calibration. Its button ("校准") opens the
// calibration screen over the settings: the menu's preview song pauses, the
// click track plays and the player taps along (a press anywhere, or space),
// each tap timed by the click track's position in the step that reads it.
// The measure is the one `vornex calibrate` uses (TapCalibration). At the end
// the screen shows the offset, with "保留" (kept where the engine keeps it and
// applied by the window's clock from the next frame on) and "舍弃", or says
// why there is none. "舍弃" also leaves a calibration under way; nothing is
// kept then.
#pragma once

#include "engine/audio/TapCalibration.h"
#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vx {
class AudioClip;
class AudioSource;
class SceneObject;
class Text;
}  // namespace vx

namespace VornexTemplate::UI {

class CalibrationScreen : public vx::Component {
  VX_COMPONENT(CalibrationScreen)
 public:
  vx::Weak<vx::SceneObject> Screen;      // the calibration screen, shown while it runs and until it is left
  vx::Weak<vx::Text> Message;            // what to do, then what the taps came to
  vx::Weak<vx::SceneObject> KeepButton;  // shown once there is an offset to keep
  vx::Weak<vx::AudioSource> Track;       // plays the click track (made here; its own clip is replaced)
  vx::Weak<vx::AudioSource> Preview;     // the menu's preview song, paused while the clicks play
  int32_t Taps = 16;                     // beats to tap along to, after a bar of count-in
  float Bpm = 100.0f;

  bool Measuring = false;  // the clicks play and taps are taken
  bool Measured = false;   // the taps gave an offset, not yet kept or discarded
  float OffsetMs = 0.0f;   // the offset measured (milliseconds)

  void Tick() override;
  void OnDisable() override;

  // Bound to the settings screen's button: starts a calibration.
  void open();
  // Bound to "保留": the measured offset becomes the player's, then the screen closes.
  void keep();
  // Bound to "舍弃": the screen closes, nothing kept.
  void discard();

 private:
  void Finish();
  void Close();

  struct Runtime {
    std::unique_ptr<vx::AudioClip> clicks;
    std::optional<vx::TapCalibration> calibration;
    bool heard = false;       // the track was seen playing: its end ends the calibration
    bool previewWas = false;  // the preview played when the calibration began
  };
  vx::NotCopied<Runtime> runtime_;
};

}  // namespace VornexTemplate::UI
