/*
 * Runs one tap calibration, from playing the clicks to storing the offset. open builds the clicks
 * and sets Measuring, Tick feeds taps in until there are enough or the track ends, and Finish
 * turns them into OffsetMs. keep stores that offset, while discard and OnDisable close the screen
 * without storing. Measuring and Measured steer every step: at most one is true, and both are
 * false when idle or when no offset came out.
 */
#include "game/UI/CalibrationScreen.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOffset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Language.h"
#include "engine/ui/Text.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(CalibrationScreen)

void CalibrationScreen::Describe(vx::TypeBuilder<CalibrationScreen>& t) {
  t.Field("Screen", &CalibrationScreen::Screen)
      .Field("Message", &CalibrationScreen::Message)
      .Field("KeepButton", &CalibrationScreen::KeepButton)
      .Field("Track", &CalibrationScreen::Track)
      .Field("Preview", &CalibrationScreen::Preview)
      .Field("Taps", &CalibrationScreen::Taps)
      .Field("Bpm", &CalibrationScreen::Bpm)
      .Field("Measuring", &CalibrationScreen::Measuring)
      .Internal()
      .Field("Measured", &CalibrationScreen::Measured)
      .Internal()
      .Field("OffsetMs", &CalibrationScreen::OffsetMs)
      .Internal()
      .Operation("open", &CalibrationScreen::open)
      .Operation("keep", &CalibrationScreen::keep)
      .Operation("discard", &CalibrationScreen::discard);
}

void CalibrationScreen::open() {
  vx::AudioSource* track = Track.Get();
  if (Measuring || !track) return;
  // Comes before the clip, whose clicks are generated from this plan.
  runtime_->calibration.emplace(vx::TapCalibration::Plan{Taps, Bpm});
  runtime_->clicks = std::make_unique<vx::AudioClip>("calibration clicks", runtime_->calibration->Clicks());
  // Looping would keep the track playing for good, and Tick takes its stopping as the end of the
  // calibration.
  track->Loop = false;
  track->Clip = runtime_->clicks.get();
  if (vx::AudioSource* preview = Preview.Get()) {
    // Read before the pause, so that Close resumes only a preview that was playing.
    runtime_->previewWas = preview->IsPlaying();
    preview->Pause();
  }
  track->Play();
  runtime_->heard = false;
  Measuring = true;
  Measured = false;
  if (vx::SceneObject* screen = Screen.Get()) screen->SetActive(true);
  if (vx::SceneObject* button = KeepButton.Get()) button->SetActive(false);
  Tick();
}

void CalibrationScreen::Tick() {
  if (!Measuring || !runtime_->calibration) return;
  vx::World& world = GetWorld();
  vx::AudioSource* track = Track.Get();
  const bool playing = track && track->IsPlaying();
  const double time = playing ? track->Time() : 0.0;
  if (const auto* input = world.Get<vx::Input>(); input && playing)
    if (input->PointerPressed() || input->KeyPressed(vx::Key::Space)) runtime_->calibration->Tap(time);
  // A track not yet playing after open must not count as finished: playing false, true, false ends
  // the calibration at the last value, not the first.
  runtime_->heard = runtime_->heard || playing;
  if (runtime_->calibration->Enough() || (runtime_->heard && !playing)) {
    Finish();
    return;
  }
  if (vx::Text* text = Message.Get()) text->text = runtime_->calibration->Prompt(vx::Language::Of(world), time);
}

void CalibrationScreen::Finish() {
  Measuring = false;
  if (vx::AudioSource* track = Track.Get()) track->Stop();
  const vx::TapCalibration::Result result = runtime_->calibration->Measure();
  Measured = result.offset.has_value();
  // Seconds to milliseconds: 0.045 becomes 45, and keep divides by 1000 again before storing it.
  OffsetMs = Measured ? static_cast<float>(*result.offset * 1000.0) : 0.0f;
  if (vx::Text* text = Message.Get()) text->text = vx::TapCalibration::Explain(vx::Language::Of(GetWorld()), result);
  if (vx::SceneObject* button = KeepButton.Get()) button->SetActive(Measured);
}

// Needs a measured offset. If storing fails, Measured is cleared and the button hidden, so a
// second press does nothing and the message stays readable until discard.
void CalibrationScreen::keep() {
  if (!Measured) return;
  if (!vx::AudioOffset::Of(GetWorld()).Set(OffsetMs / 1000.0)) {
    // The write's error line says why; the screen stays up to say so.
    Measured = false;
    if (vx::Text* text = Message.Get()) text->text = vx::Language::Of(GetWorld()).Shown(vx::TapCalibration::kNotKept);
    if (vx::SceneObject* button = KeepButton.Get()) button->SetActive(false);
    return;
  }
  Close();
}

void CalibrationScreen::discard() { Close(); }

void CalibrationScreen::OnDisable() {
  if (Measuring || Measured) Close();
}

void CalibrationScreen::Close() {
  if (Measuring)
    if (vx::AudioSource* track = Track.Get()) track->Stop();
  // Both flags are cleared before the screen is switched off, so an OnDisable set off by that
  // finds nothing left to close.
  Measuring = false;
  Measured = false;
  runtime_->calibration.reset();
  if (vx::SceneObject* screen = Screen.Get()) screen->SetActive(false);
  if (vx::AudioSource* preview = Preview.Get(); preview && runtime_->previewWas) preview->Play();
  runtime_->previewWas = false;
}

}  // namespace VornexTemplate::UI
