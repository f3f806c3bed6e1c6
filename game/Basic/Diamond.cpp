#include "game/Basic/Diamond.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Basic/EnteringLine.h"
#include "game/Basic/MainLine.h"

#include <cmath>

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(Diamond)

void Diamond::Describe(vx::TypeBuilder<Diamond>& t) { t.Field("GetEffect", &Diamond::GetEffect); }

void Diamond::Tick() {
  // About its own up axis, hidden or not, so a revived diamond shows its current angle.
  // The turn about +y alone is one sine and cosine (a whole Euler turn would be three).
  const float half = glm::radians(kSpinDegreesPerSecond * GetWorld().Time().deltaTime) * 0.5f;
  vx::Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() * vx::Quat(std::cos(half), 0.0f, std::sin(half), 0.0f));
}

void Diamond::OnTriggerEnter(vx::Collider& other) {
  MainLine* line = EnteringLine(other);
  if (!line) return;
  ++line->DiamondCount;
  line->gameEvents.OnPickGem.Invoke();
  // The disabled collider reports nothing more: no second pickup until a revival.
  if (auto* gem = GetComponent<vx::MeshRenderer>()) gem->SetEnabled(false);
  if (auto* zone = GetComponent<vx::SphereCollider>()) zone->SetEnabled(false);
  if (vx::SceneObject* effect = GetEffect.Get()) {
    vx::World& world = GetWorld();
    world.Destroy(*world.Copy(*effect, GetTransform().Position(), vx::FromEuler({-90.0f, 0.0f, 0.0f})), kEffectSeconds);
  }
}

bool Diamond::Shown() const {
  const auto* gem = GetComponent<vx::MeshRenderer>();
  const auto* zone = GetComponent<vx::SphereCollider>();
  return gem && gem->Enabled() && zone && zone->Enabled();
}

}  // namespace VornexTemplate::Basic
