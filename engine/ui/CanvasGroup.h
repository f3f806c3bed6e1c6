#pragma once

#include "engine/core/Component.h"

namespace vx {

class SceneObject;

// Fades and locks a whole subtree: every widget below draws with its alpha
// times the alpha of each enabled group above it, and buttons below a
// non-interactable group ignore clicks.
class CanvasGroup : public Component {
  VX_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;

  // Product of the enabled groups' alphas from the object up to its root.
  static float EffectiveAlpha(const SceneObject& object);
  // False when an enabled group on the way up is not interactable.
  static bool Interactable(const SceneObject& object);
};

}  // namespace vx
