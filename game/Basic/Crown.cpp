#include "game/Basic/Crown.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/CrownIcon.h"
#include "game/Basic/Diamond.h"
#include "game/Basic/PathTrigger.h"

#include <algorithm>

namespace VornexTemplate::Basic {

namespace {
constexpr float kSpinDegreesPerSecond = 45.0f;
constexpr float kFlightSpeedPerDistance = 1.28f;  // a straight flight would take 1 / 1.28 s
constexpr float kArrivalDistance = 0.1f;
constexpr float kOverlayFadeSeconds = 1.0f;
constexpr double kEffectLifetimeAfterArrival = 10.0;
}  // namespace

VX_DEFINE_COMPONENT(Crown)

void Crown::Describe(vx::TypeBuilder<Crown>& t) {
  // The private state is listed too, so that run reports show it.
  t.Field("MainLine", &Crown::MainLine)
      .Field("CrownIcon", &Crown::CrownIcon)
      .Field("CrownEffect", &Crown::CrownEffect)
      .Field("EffectObject", &Crown::EffectObject)
      .Field("AutoRecord", &Crown::AutoRecord)
      .Field("RevivalForward", &Crown::RevivalForward)
      .Field("RevivalAudioTime", &Crown::RevivalAudioTime)
      .Field("RevivalPercentage", &Crown::RevivalPercentage)
      .Field("Get", &Crown::Get)
      .Internal()
      .Field("Used", &Crown::Used)
      .Internal()
      .Field("ParticleRunning", &Crown::ParticleRunning)
      .Field("DistanceToTarget", &Crown::DistanceToTarget)
      .Field("MoveSpeed", &Crown::MoveSpeed)
      .Field("ShootAngle", &Crown::ShootAngle)
      .Internal();
  t.Operation("EnterTrigger", &Crown::EnterTrigger).Operation("Revival", &Crown::Revival);
}

void Crown::OnStart() {
  const Basic::CrownIcon* icon = CrownIcon.Get();
  if (!icon) return;
  if (vx::Material* overlay = icon->Overlay()) overlay->color = {1.0f, 1.0f, 1.0f, 0.0f};
  DistanceToTarget = glm::distance(GetTransform().Position(), icon->GetTransform().Position());
  MoveSpeed = DistanceToTarget * kFlightSpeedPerDistance;
}

void Crown::Tick() {
  vx::World& world = GetWorld();
  MainLine = world.FindFirst<Basic::MainLine>();
  GetTransform().Rotate({0.0f, kSpinDegreesPerSecond * world.Time().deltaTime, 0.0f});
  Diamonds = world.ComponentsOf<Diamond>();
}

void Crown::EnterTrigger() {
  // Looked up here too: the first physics step, whose entries this hears, comes
  // before the crown's first tick.
  MainLine = GetWorld().FindFirst<Basic::MainLine>();
  Basic::MainLine* line = MainLine.Get();
  if (!line) return;
  line->gameEvents.OnPickGem.Invoke();
  Record(*line);
  if (Get) return;
  vx::Weak<vx::SceneObject>* slot = !line->Crown1 ? &line->Crown1 : !line->Crown2 ? &line->Crown2 : &line->Crown3;
  *slot = &Object();
  if (auto* r = GetComponent<vx::MeshRenderer>()) r->SetEnabled(false);
  ++line->CrownCount;
  if (vx::SceneObject* effect = CrownEffect.Get())
    EffectObject = GetWorld().Copy(*effect, GetTransform().Position(), vx::kIdentityRotation);
  ParticleRunning = true;
  StartRoutine(EfectShoot());
  Get = true;
}

vx::Routine Crown::EfectShoot() {
  while (ParticleRunning) {
    vx::SceneObject* effect = EffectObject.Get();
    const Basic::CrownIcon* icon = CrownIcon.Get();
    if (!icon) {
      // Nowhere to fly: the effect stays where it is and goes away in time.
      ParticleRunning = false;
      if (effect) GetWorld().Destroy(*effect, kEffectLifetimeAfterArrival);
      co_return;
    }
    const vx::Vec3 target = icon->GetTransform().Position();
    // Without an effect to fly, the light comes on at once.
    bool arrived = true;
    if (effect) {
      vx::Transform& t = effect->GetTransform();
      t.SetRotation(vx::LookRotation(target - t.Position(), vx::kUp));
      const float d = glm::distance(t.Position(), target);
      const float r = std::min(1.0f, d / DistanceToTarget);
      // A negative pitch lifts the forward direction: a climb that flattens as it closes in.
      const float a = std::clamp(-r * ShootAngle, -ShootAngle, ShootAngle);
      t.SetRotation(t.Rotation() * vx::FromEuler({a, 0.0f, 0.0f}));
      t.Translate({0.0f, 0.0f, std::min(MoveSpeed * GetWorld().Time().deltaTime, d)});
      // Close enough before the move, or brought there by it: an icon that moves
      // more than the arrival distance each frame (one riding with the camera)
      // is never within it before the move, only after.
      arrived = d <= kArrivalDistance || glm::distance(t.Position(), target) <= kArrivalDistance;
    }
    if (arrived) {
      ParticleRunning = false;
      FadeOverlay(1.0f);
      if (effect) GetWorld().Destroy(*effect, kEffectLifetimeAfterArrival);
    }
    co_await vx::NextFrame{};
  }
}

void Crown::FadeOverlay(float alpha) {
  const Basic::CrownIcon* icon = CrownIcon.Get();
  vx::Material* overlay = icon ? icon->Overlay() : nullptr;
  if (!overlay) return;
  vx::Tweens::Of(GetWorld())
      .To(*overlay, std::function<float()>([overlay] { return overlay->color.a; }),
          std::function<void(float)>([overlay](float a) { overlay->color.a = a; }), alpha, kOverlayFadeSeconds);
}

void Crown::Record(const Basic::MainLine& line) {
  if (AutoRecord) {
    RevivalForward = line.mainObjects.Forward;
    if (vx::AudioSource* song = line.start_audio.Get()) RevivalAudioTime = static_cast<float>(song->Time());
    RevivalPercentage = line.mainObjects.Percentage;
  }
  // No designer values for these: the course is always the line's own here.
  Course = line.Course();
  PassedTriggers.clear();
}

bool Crown::NotePassed(PathTrigger& trigger) {
  for (const auto& passed : PassedTriggers)
    if (passed.Get() == &trigger) return false;
  PassedTriggers.emplace_back(&trigger);
  return true;
}

void Crown::Revival() {
  Basic::MainLine* line = MainLine.Get();
  if (!line) return;
  FadeOverlay(0.0f);
  line->ReviveAt({GetTransform().Position(), RevivalForward, RevivalAudioTime, RevivalPercentage, Course}, !Used);
  Used = true;
  // Newest first, so that each gives back what it found.
  for (auto passed = PassedTriggers.rbegin(); passed != PassedTriggers.rend(); ++passed)
    if (PathTrigger* trigger = passed->Get()) trigger->Rearm();
  PassedTriggers.clear();
  for (Diamond& diamond : Diamonds) {
    if (auto* r = diamond.GetComponent<vx::MeshRenderer>()) r->SetEnabled(true);
    if (auto* c = diamond.GetComponent<vx::SphereCollider>()) c->SetEnabled(true);
  }
}

}  // namespace VornexTemplate::Basic
