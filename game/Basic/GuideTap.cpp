#include "game/Basic/GuideTap.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/Basic/EnteringLine.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(GuideTap)

void GuideTap::Describe(vx::TypeBuilder<GuideTap>& t) {
  t.Field("PlayEffect", &GuideTap::PlayEffect).Field("AutoPlay", &GuideTap::AutoPlay).Field("Done", &GuideTap::Done);
}

// Also at start: physics steps before the first tick, and a marker dropped
// under the line in autoplay must not meet it with the collider's default size.
void GuideTap::OnStart() { SizeZone(); }

void GuideTap::Tick() { SizeZone(); }

void GuideTap::SizeZone() {
  if (auto* zone = GetComponent<vx::BoxCollider>()) {
    const float s = AutoPlay ? kNeedleWidth : kHintWidth;
    zone->Size = {s, s, kZoneLength};
  }
}

void GuideTap::OnTriggerStay(vx::Collider& other) {
  if (!EnteringLine(other)) return;
  if (AutoPlay) {
    if (Done) return;
    if (MainLine* line = GetWorld().FindFirst<MainLine>()) line->ChangeDirection();
    Consume();
    // The marker goes at the end of the frame; this keeps later reports of the same frame from turning again.
    Done = true;
    return;
  }
  const auto* input = GetWorld().Get<vx::Input>();
  if (input && (input->PointerPressed() || input->KeyPressed(vx::Key::Space))) Consume();
}

void GuideTap::Consume() {
  vx::World& world = GetWorld();
  if (const vx::SceneObject* effect = PlayEffect.Get())
    world.Copy(*effect, GetTransform().Position(), GetTransform().Rotation());
  world.Destroy(Object());
}

}  // namespace VornexTemplate::Basic
