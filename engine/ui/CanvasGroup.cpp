/*
 * Both queries walk from the object itself through its parents on each call and cache nothing, so
 * a toggled group counts at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace vx {

VX_DEFINE_COMPONENT(CanvasGroup)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  // Without an enabled group the result stays 1; two nested groups at 0.5 give 0.25.
  float a = 1.0f;
  for (const SceneObject* o = &object; o; o = o->Parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->Enabled()) a *= std::clamp(g->alpha, 0.0f, 1.0f);
  return a;
}

bool CanvasGroup::Interactable(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->Enabled() && !g->interactable) return false;
  return true;
}

}  // namespace vx
