/*
 * Applies a stored light setup to a light when the line enters, and through Get reads a light's
 * present setup into the same fields. Kind and shadow mode switch at once, after translation
 * between the component's enums and the engine's; range, spot angle, colour, intensity and shadow
 * strength are eased over one shared duration. A translation without a counterpart yields nothing,
 * and the destination keeps its value.
 */
#include "game/Animations/LightChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTweens.h"
#include "game/Basic/EnteringLine.h"

#include <optional>

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(LightChanger)

void LightChanger::Describe(vx::TypeBuilder<LightChanger>& t) {
  // The field is published as "Type" although the member is Type_. Each Range limits the field
  // named just before it: SpotAngle to 1..179 and ShadowStrength to 0..1.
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

// The ToEngine and FromEngine overloads are chosen by the enum type of the argument, so the light
// kind and shadow translators can share names.
std::optional<vx::LightType> ToEngine(Kind kind) {
  switch (kind) {
    case Kind::Directional:
      return vx::LightType::Directional;
    case Kind::Point:
      return vx::LightType::Point;
    case Kind::Spot:
      return vx::LightType::Spot;
  }
  // Reached only by a number that is no enumerator; the entry handler then leaves the light's kind
  // unchanged.
  return std::nullopt;
}

std::optional<Kind> FromEngine(vx::LightType type) {
  switch (type) {
    case vx::LightType::Directional:
      return Kind::Directional;
    case vx::LightType::Point:
      return Kind::Point;
    case vx::LightType::Spot:
      return Kind::Spot;
    // Area lights have no counterpart in this component, so capturing one keeps the Type_ it had.
    case vx::LightType::Area:
      break;
  }
  return std::nullopt;
}

std::optional<vx::ShadowKind> ToEngine(Shadow shadow) {
  switch (shadow) {
    case Shadow::NoShadow:
      return vx::ShadowKind::None;
    case Shadow::HardShadow:
      return vx::ShadowKind::Hard;
    case Shadow::SoftShadow:
      return vx::ShadowKind::Soft;
  }
  return std::nullopt;
}

// All three shadow modes have counterparts, so a capture keeps the old shadowType only for a value
// outside the enum.
std::optional<Shadow> FromEngine(vx::ShadowKind kind) {
  switch (kind) {
    case vx::ShadowKind::None:
      return Shadow::NoShadow;
    case vx::ShadowKind::Hard:
      return Shadow::HardShadow;
    case vx::ShadowKind::Soft:
      return Shadow::SoftShadow;
  }
  return std::nullopt;
}

}  // namespace

void LightChanger::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::Light* light = Light.Get();
  // Checked before anything is changed, so a missing light costs one error line and no tween is
  // started.
  if (!light) {
    vx::LogError("LightChanger on \"{}\": no Light set", Object().Name());
    return;
  }
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  if (const auto type = ToEngine(Type_)) light->type = *type;
  // Range and spot angle are eased for every kind of light, including kinds that have no use for
  // them, so no case depends on Type_.
  vx::TweenRange(tweens, *light, LightRange, Time, Ease);
  vx::TweenSpotAngle(tweens, *light, SpotAngle, Time, Ease);
  vx::TweenColor(tweens, *light, LightColor, Time, Ease);
  vx::TweenIntensity(tweens, *light, Intensity, Time, Ease);
  // The shadow mode changes at once while the strength below eases over Time. With NoShadow the
  // shadows therefore go immediately instead of fading out with the strength.
  if (const auto shadows = ToEngine(shadowType)) light->shadows = *shadows;
  vx::TweenShadowStrength(tweens, *light, ShadowStrength, Time, Ease);
}

void LightChanger::Get() {
  const vx::Light* light = Light.Get();
  if (!light) {
    vx::LogError("未选择光照！");
    return;
  }
  // Kind and shadow mode are copied only when they translate; the numeric fields and the colour
  // are always copied. For an area light the result is its range, colour and intensity under the
  // previous Type_.
  if (const auto type = FromEngine(light->type)) Type_ = *type;
  LightRange = light->range;
  SpotAngle = light->spotAngle;
  LightColor = light->color;
  Intensity = light->intensity;
  if (const auto shadows = FromEngine(light->shadows)) shadowType = *shadows;
  ShadowStrength = light->shadowStrength;
}

}  // namespace VornexTemplate::Animations
