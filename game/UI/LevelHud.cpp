/*
 * Hides a set of scene objects while a screen is up and later gives each its earlier active flag
 * back. LateTick compares ScreenUp with Hidden and acts only when they differ, saving the flags in
 * wasActive_ on the way out and reading them on the way back.
 */
#include "game/UI/LevelHud.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Basic/MainLine.h"
#include "game/UI/PauseMenu.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(LevelHud)

void LevelHud::Describe(vx::TypeBuilder<LevelHud>& t) {
  t.Field("Parts", &LevelHud::Parts)
      .Field("line", &LevelHud::line)
      .Field("pause", &LevelHud::pause)
      .Field("Hidden", &LevelHud::Hidden);
}

void LevelHud::OnStart() {
  line = GetWorld().FindFirst<Basic::MainLine>();
  pause = GetWorld().FindFirst<PauseMenu>();
}

bool LevelHud::ScreenUp() const {
  if (const PauseMenu* p = pause.Get(); p && p->Paused) return true;
  const Basic::MainLine* l = line.Get();
  if (!l) return false;
  for (const vx::Weak<vx::SceneObject>* screen : {&l->gUIObjects.GameOverInterface, &l->gUIObjects.RevivalInterface})
    if (const vx::SceneObject* s = screen->Get(); s && s->ActiveInHierarchy()) return true;
  return false;
}

void LevelHud::LateTick() {
  const bool up = ScreenUp();
  // Hiding again on a later frame would save false for parts already switched off, and they would
  // never come back.
  if (up == Hidden) return;
  Hidden = up;
  if (up) {
    wasActive_.assign(Parts.size(), false);
    for (size_t i = 0; i < Parts.size(); ++i)
      if (vx::SceneObject* part = Parts[i].Get()) {
        wasActive_[i] = part->ActiveSelf();
        part->SetActive(false);
      }
    return;
  }
  // An entry added to Parts while hidden has no saved flag and is left as it is.
  for (size_t i = 0; i < Parts.size() && i < wasActive_.size(); ++i)
    if (vx::SceneObject* part = Parts[i].Get()) part->SetActive(wasActive_[i]);
}

}  // namespace VornexTemplate::UI
