/*
 * Runs a level's pause as a small state machine: running, Paused, then CountingDown. Pause saves
 * the time scale and sets it to 0, Resume starts the count, and Tick restores the scale and the
 * song when the count ends. CountIn uses the same count without freezing time and ends by starting
 * the run. Tick withholds input in both states, and leaving by any route must restore the saved
 * scale.
 */
#include "game/UI/PauseMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/Basic/MainLine.h"

#include <cmath>
#include <string>

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(PauseMenu)

void PauseMenu::Describe(vx::TypeBuilder<PauseMenu>& t) {
  t.Field("PauseButton", &PauseMenu::PauseButton)
      .Field("Screen", &PauseMenu::Screen)
      .Field("Count", &PauseMenu::Count)
      .Field("Beat", &PauseMenu::Beat)
      .Field("PauseKey", &PauseMenu::PauseKey)
      .Field("line", &PauseMenu::line)
      .Field("Paused", &PauseMenu::Paused)
      .Field("CountingDown", &PauseMenu::CountingDown)
      .Field("CountLeft", &PauseMenu::CountLeft)
      .Operation("Pause", &PauseMenu::Pause)
      .Operation("Resume", &PauseMenu::Resume)
      .Operation("Leave", &PauseMenu::Leave)
      .Operation("CountIn", &PauseMenu::CountIn)
      .Priority(kExecutionOrder);
}

void PauseMenu::OnStart() {
  line = GetWorld().FindFirst<Basic::MainLine>();
  if (vx::SceneObject* screen = Screen.Get()) screen->SetActive(false);
  if (vx::Text* count = Count.Get()) count->SetEnabled(false);
}

// Only a run that is on (waiting or running): a lost or won run has its own screen.
bool PauseMenu::CanPause() const {
  const Basic::MainLine* l = line.Get();
  return l && !l->Is_Stop && !l->Win && !Paused && !CountingDown;
}

bool PauseMenu::PressOnPauseButton() const {
  const auto* input = GetWorld().Get<vx::Input>();
  const vx::SceneObject* button = PauseButton.Get();
  if (!input || !input->PointerPressed() || !button || !button->ActiveInHierarchy()) return false;
  // The press is tested against the button's frame for the current screen size; no frame counts as
  // no hit.
  const auto frame = vx::ScreenFrameOf(*button, vx::UiSystem::Of(GetWorld()).ScreenSize());
  return frame && frame->rect.Contains(input->PointerPosition());
}

void PauseMenu::Tick() {
  vx::World& world = GetWorld();
  auto* input = world.Get<vx::Input>();
  const auto* application = world.Get<vx::Application>();
  if (Paused) {
    // The key is read before Withhold, which keeps the frame's input from components that tick
    // later.
    if (input && input->KeyPressed(PauseKey)) Resume();
    if (input) input->Withhold();
    return;
  }
  if (CountingDown) {
    if (input) input->Withhold();
    // Unscaled time is needed here: after a pause the time scale stays 0 until the count ends, so
    // scaled time would never run it down.
    CountLeft -= world.Time().unscaledDeltaTime;
    if (CountLeft > kCountTolerance) {
      ShowCount();
      return;
    }
    CountingDown = false;
    CountLeft = 0.0f;
    if (vx::Text* count = Count.Get()) count->SetEnabled(false);
    Basic::MainLine* l = line.Get();
    // A count-in never changed the time scale or paused the song, so it returns before the
    // restoring below.
    if (startsRun_) {
      startsRun_ = false;
      if (l && !l->start) l->StartRun();
      return;
    }
    world.SetTimeScale(timeScale_);
    if (l)
      if (vx::AudioSource* song = l->start_audio.Get(); song && songWasPlaying_) song->Play();
    return;
  }
  if (!CanPause()) return;
  const bool asked = (input && input->KeyPressed(PauseKey)) || (application && !application->Focused());
  // A true result implies input is not null, hence the unchecked use. It also goes before the key
  // or a lost focus, leaving the pausing to the button's own click.
  if (PressOnPauseButton()) {
    input->Withhold();  // the click on release pauses
  } else if (asked) {
    Pause();
    if (input) input->Withhold();
  }
}

void PauseMenu::Pause() {
  if (!CanPause()) return;
  vx::World& world = GetWorld();
  Paused = true;
  // Saved before the freeze. CanPause above rejects a second call, which would save 0 and leave
  // time stopped for good.
  timeScale_ = world.Time().timeScale;
  world.SetTimeScale(0.0f);
  // Remembers whether the song was really playing, so that resuming doesn't start one that was
  // silent.
  songWasPlaying_ = false;
  if (Basic::MainLine* l = line.Get())
    if (vx::AudioSource* song = l->start_audio.Get(); song && song->IsPlaying()) {
      songWasPlaying_ = true;
      song->Pause();
    }
  if (vx::SceneObject* screen = Screen.Get()) screen->SetActive(true);
}

void PauseMenu::Resume() {
  if (!Paused) return;
  Paused = false;
  if (vx::SceneObject* screen = Screen.Get()) screen->SetActive(false);
  const Basic::MainLine* l = line.Get();
  if (!l || !l->start) {
    // Nothing was moving: the line still waits for its start tap.
    GetWorld().SetTimeScale(timeScale_);
    return;
  }
  // The time scale is still 0 here, so nothing moves during the count. At a Beat of 0.5 the count
  // lasts 1.5 seconds.
  CountingDown = true;
  CountLeft = static_cast<float>(kCountBeats) * Beat;
  ShowCount();
}

void PauseMenu::CountIn() {
  const Basic::MainLine* l = line.Get();
  if (!l || l->start || Paused || CountingDown) return;  // the revival did not happen
  CountingDown = true;
  startsRun_ = true;
  CountLeft = static_cast<float>(kCountBeats) * Beat;
  ShowCount();
}

void PauseMenu::ShowCount() {
  vx::Text* count = Count.Get();
  if (!count) return;
  count->SetEnabled(true);
  // Rounds up to the beats still to run: with a Beat of 0.5, 1.5 seconds left shows 3 and 0.7
  // shows 2. The small subtraction keeps float error at 1.00001 seconds from showing 3 instead of
  // 2. A Beat of zero or less skips the division and shows 1.
  const int beat = Beat > 0.0f ? static_cast<int>(std::ceil(CountLeft / Beat - 1e-4f)) : 1;
  count->text = std::to_string(beat < 1 ? 1 : beat);
}

void PauseMenu::Leave() {
  // With both flags cleared, OnDestroy doesn't set the time scale a second time.
  Paused = false;
  CountingDown = false;
  GetWorld().SetTimeScale(timeScale_);
}

void PauseMenu::OnDestroy() {
  // Whatever way the level is left, the next scene's time runs.
  if (Paused || CountingDown) GetWorld().SetTimeScale(timeScale_);
}

}  // namespace VornexTemplate::UI
