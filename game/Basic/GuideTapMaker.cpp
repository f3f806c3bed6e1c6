/*
 * On a frame with a fresh press, checks that the line is running and not falling, copies the
 * marker template below itself and logs the spot in dropped_.
 */
#include "game/Basic/GuideTapMaker.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(GuideTapMaker)

void GuideTapMaker::Describe(vx::TypeBuilder<GuideTapMaker>& t) {
  t.Field("GuideTap", &GuideTapMaker::GuideTap).Priority(kExecutionOrder);
}

void GuideTapMaker::Tick() {
  const MainLine* line = GetWorld().FindFirst<MainLine>();
  if (!line || !line->start || line->isFall) return;
  const auto* input = GetWorld().Get<vx::Input>();
  if (!input || !(input->PointerPressed() || input->KeyPressed(vx::Key::Space))) return;
  const vx::SceneObject* marker = GuideTap.Get();
  // Without a template nothing is logged either, so dropped_ matches the copies made.
  if (!marker) return;
  const vx::Vec3 p = GetTransform().Position();
  // A maker at height 2 drops its marker at 1.55.
  const vx::Vec3 at{p.x, p.y - kDropDepth, p.z};
  // Local +z down, local +y along world +z.
  GetWorld().Copy(*marker, at, vx::FromEuler({90.0f, 0.0f, 0.0f}));
  dropped_->push_back(at);
}

}  // namespace VornexTemplate::Basic
