/*
 * Gives one light a stored state when the line enters the volume, and can read a light's state
 * back into the fields. OnTriggerEnter translates the two enumerations through the tables and
 * assigns them, then starts five tweens on the light itself. Get covers the same seven settings in
 * reverse, using the same tables, so a captured light can be reproduced by the trigger. Neither
 * does anything but log when no light is set.
 */
#include "game/Animations/LightChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/Animations/EnumMap.h"
#include "game/Animations/FieldTweens.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(LightChanger)

void LightChanger::Describe(vx::TypeBuilder<LightChanger>& t) {
  t.Field("Light", &LightChanger::Light)
      .Field("Type", &LightChanger::Type_)
      .Field("LightRange", &LightChanger::LightRange)
      .Field("SpotAngle", &LightChanger::SpotAngle)
      .Range(1.0f, 179.0f)
      .Field("LightColor", &LightChanger::LightColor)
      .Field("Intensity", &LightChanger::Intensity)
      .Field("shadowType", &LightChanger::shadowType)
      .Field("ShadowStrength", &LightChanger::ShadowStrength)
      .Range(0.0f, 1.0f)
      .Field("Ease", &LightChanger::Ease)
      .Field("Time", &LightChanger::Time);
}

namespace {

using Kind = LightChanger::LightType;
using Shadow = LightChanger::ShadowType;
// Both directions search these pairs, so a kind added to LightType or ShadowType needs a pair
// here, or it is silently ignored.
constexpr EnumMap<Kind, vx::LightType, 3> kLightTypes{{{{Kind::Directional, vx::LightType::Directional},
                                                        {Kind::Point, vx::LightType::Point},
                                                        {Kind::Spot, vx::LightType::Spot}}}};
constexpr EnumMap<Shadow, vx::ShadowKind, 3> kShadowKinds{{{{Shadow::NoShadow, vx::ShadowKind::None},
                                                            {Shadow::HardShadow, vx::ShadowKind::Hard},
                                                            {Shadow::SoftShadow, vx::ShadowKind::Soft}}}};

}  // namespace

void LightChanger::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::Light* light = Light.Get();
  if (!light) {
    vx::LogError("LightChanger on \"{}\": no Light set", Object().Name());
    return;
  }
  // Each enumeration is judged separately: a Type_ of 7 keeps the light's kind, while a valid
  // shadowType is still applied.
  if (const auto type = kLightTypes.ToEngine(Type_)) light->type = *type;
  if (const auto shadows = kShadowKinds.ToEngine(shadowType)) light->shadows = *shadows;
  // Range and spot angle ease even for a light whose kind does not use them. The light is also the
  // tweens' target, which the shorter FieldTweens constructor requires to be a Trackable.
  FieldTweens(vx::Tweens::Of(GetWorld()), *light, Time, Ease)
      .To(&vx::Light::range, LightRange)
      .To(&vx::Light::spotAngle, SpotAngle)
      .To(&vx::Light::color, LightColor)
      .To(&vx::Light::intensity, Intensity)
      .To(&vx::Light::shadowStrength, ShadowStrength);
}

void LightChanger::Get() {
  const vx::Light* light = Light.Get();
  if (!light) {
    vx::LogError("未选择光照！");
    return;
  }
  // An engine kind with no pair keeps the earlier Type_, so the fields may then mix old and
  // captured values.
  if (const auto type = kLightTypes.FromEngine(light->type)) Type_ = *type;
  LightRange = light->range;
  SpotAngle = light->spotAngle;
  LightColor = light->color;
  Intensity = light->intensity;
  if (const auto shadows = kShadowKinds.FromEngine(light->shadows)) shadowType = *shadows;
  ShadowStrength = light->shadowStrength;
}

}  // namespace VornexTemplate::Animations
