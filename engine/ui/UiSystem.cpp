/*
 * Finds the button under the pointer and fires its click when press and release meet on it.
 * ButtonAt relies on the drawing order of ForEachWidgetInDrawOrder to know which button is on top,
 * and ReadInput carries the pressed button in pressed_ from the press to the release.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace vx {

namespace {
void VisitTree(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
  // Returning here skips the whole subtree, not just this object.
  if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
  visit(o);
  for (size_t i = 0; i < o.ChildCount(); ++i) VisitTree(o.Child(i), visit);
}
}  // namespace

void ForEachWidgetInDrawOrder(const World& world, const std::function<void(SceneObject&)>& visit) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.FindAll<Canvas>()) {
    if (!c->IsActiveAndEnabled()) continue;
    const SceneObject* parent = c->Object().Parent();
    if (parent && CanvasOf(*parent)) continue;  // a nested canvas draws with its parent's tree
    roots.push_back(c);
  }
  // The stable sort keeps canvases of equal sortOrder in the order FindAll gave them.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : roots) VisitTree(c->Object(), visit);
}

Button* UiSystem::ButtonAt(const World& world, Vec2 point) const {
  Button* top = nullptr;
  ForEachWidgetInDrawOrder(world, [&](SceneObject& o) {
    Button* b = o.GetComponent<Button>();
    if (!b || !b->IsActiveAndEnabled() || !CanvasGroup::Interactable(o)) return;
    const auto frame = ScreenFrameOf(o, screenSize_);
    // Each later hit overwrites the earlier one, so the button drawn last wins.
    if (frame && frame->rect.Contains(point)) top = b;
  });
  return top;
}

void UiSystem::ReadInput(World& world) {
  const Input* input = world.Get<Input>();
  if (!input) return;
  // Handled before the release, so a press and release within one frame still click. A press on no
  // button clears pressed_.
  if (input->PointerPressed()) pressed_ = ButtonAt(world, input->PointerPosition());
  if (!input->PointerReleased()) return;
  Button* pressed = pressed_.Get();
  // Cleared before the click is invoked, so one press gives at most one click.
  pressed_.Reset();
  // The button may have been disabled or hidden while held: it must still be eligible.
  if (pressed && ButtonAt(world, input->PointerPosition()) == pressed) pressed->onClick.Invoke();
}

UiSystem& UiSystem::Of(World& world) { return world.Require<UiSystem>(); }

}  // namespace vx
