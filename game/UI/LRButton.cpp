/*
 * Steps the menu's level selection and animates the change. A click changes the class-wide
 * NowLevelId, starts the holder and camera tweens, disables the play button and both tabs and
 * stops the song. The clicks routine, started by that same click, waits as long as the tweens last
 * and then turns the controls and the song back on. Without a menu the click still toggles the two
 * tabs.
 */
#include "game/UI/LRButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/UI/LevelInformation.h"
#include "game/UI/MenuSettings.h"
#include "game/UI/PlayLevel.h"
#include "game/UI/Setting.h"
#include "game/UI/Trip.h"

namespace VornexTemplate::UI {

namespace {
void SetButtonEnabled(const vx::Component* on, bool enabled) {
  // A handle that resolves to nothing, or an object without a button, is skipped, so callers need
  // no checks of their own.
  if (!on) return;
  if (auto* button = on->GetComponent<vx::Button>()) button->SetEnabled(enabled);
}
}  // namespace

VX_DEFINE_COMPONENT(LRButton)

void LRButton::Describe(vx::TypeBuilder<LRButton>& t) {
  t.Field("MenuSettings", &LRButton::MenuSettings)
      .Field("Trip", &LRButton::Trip)
      .Field("Setting", &LRButton::Setting)
      .Field("LeftOrRight", &LRButton::LeftOrRight)
      .Operation("click", &LRButton::click);
}

void LRButton::OnStart() {
  Trip = GetWorld().FindFirst<UI::Trip>();
  Setting = GetWorld().FindFirst<UI::Setting>();
}

void LRButton::click() {
  vx::World& world = GetWorld();
  vx::Tweens& tweens = vx::Tweens::Of(world);
  // Also ends an unfinished move: the new one goes on from where that stopped.
  tweens.Clear();
  UI::MenuSettings* menu = MenuSettings.Get();
  vx::SceneObject* holder = menu ? menu->LevelModelHolder.Get() : nullptr;
  // LV3Next and LV3Last were refreshed from the old selection, so they are the new level's position.
  if (menu && LeftOrRight == lr::Right) {
    // With 5 levels the last index is 4: a click at 3 selects 4, and a click at 4 changes nothing.
    // An empty list compares 0 < -1 and stays put too.
    if (UI::MenuSettings::NowLevelId < menu->LevelCount() - 1) {
      ++UI::MenuSettings::NowLevelId;
      if (holder) tweens.MoveTo(holder->GetTransform(), menu->LV3Next, kMoveSeconds);
    }
  } else if (menu && UI::MenuSettings::NowLevelId > 0) {
    --UI::MenuSettings::NowLevelId;
    if (holder) tweens.MoveTo(holder->GetTransform(), menu->LV3Last, kMoveSeconds);
  }
  SetButtonEnabled(menu ? menu->PlayButton.Get() : nullptr, false);
  StartRoutine(clicks());
  vx::Camera* camera = menu ? menu->MainCamera.Get() : nullptr;
  // Selected() reads NowLevelId after the step above, so the tint is already the new level's.
  if (const LevelInformation* level = menu ? menu->Selected() : nullptr; camera && level)
    tweens.To(*camera, &vx::Camera::backgroundColor, level->ThisLevelCameraBackColor, kMoveSeconds);
  SetButtonEnabled(Setting.Get(), false);
  SetButtonEnabled(Trip.Get(), false);
  if (vx::AudioSource* player = menu ? menu->AudioPlayer.Get() : nullptr) player->Stop();
}

vx::Routine LRButton::clicks() {
  co_await vx::WaitSeconds{kMoveSeconds};
  // Looked up again after the wait, since a weak handle may have lost its target meanwhile.
  UI::MenuSettings* menu = MenuSettings.Get();
  SetButtonEnabled(menu ? menu->PlayButton.Get() : nullptr, true);
  SetButtonEnabled(Setting.Get(), true);
  SetButtonEnabled(Trip.Get(), true);
  // A player that is already playing is left alone, so its song isn't started over.
  if (vx::AudioSource* player = menu ? menu->AudioPlayer.Get() : nullptr; player && !player->IsPlaying())
    player->Play();
}

}  // namespace VornexTemplate::UI
