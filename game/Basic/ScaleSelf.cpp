/*
 * Waits a randomised delay, then tweens the object's scale to its target over a separately
 * randomised time.
 */
#include "game/Basic/ScaleSelf.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace VornexTemplate::Basic {

namespace {
constexpr float kSpread = 0.75f;  // both times vary by up to this much either way
}

VX_DEFINE_COMPONENT(ScaleSelf)
void ScaleSelf::Describe(vx::TypeBuilder<ScaleSelf>& t) { t.Operation("Scale", &ScaleSelf::Scale); }

// The string names the operation registered in Describe. The default delay falls between 2.25 and
// 3.75 s.
void ScaleSelf::OnStart() { Invoke("Scale", waittime + vx::Random::Range(-kSpread, kSpread)); }

void ScaleSelf::Scale() {
  vx::Tweens::Of(GetWorld()).ScaleTo(GetTransform(), scale, scaletime + vx::Random::Range(-kSpread, kSpread));
}

}  // namespace VornexTemplate::Basic
