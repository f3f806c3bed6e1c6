/*
 * Moves fog settings between this component's fields and the world's shared RenderSettings. An
 * entry writes the switch and the formula at once and starts four tweens for the rest; Get reads
 * all six values back. Get2 takes only the colour, from a CameraChanger on the same object. Since
 * the settings belong to the world, every FogChanger in it acts on the same fog.
 */
#include "game/Animations/FogChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTweens.h"
#include "game/Animations/CameraChanger.h"
#include "game/Basic/EnteringLine.h"

#include <optional>

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(FogChanger)

void FogChanger::Describe(vx::TypeBuilder<FogChanger>& t) {
  t.Field("EnableFog", &FogChanger::EnableFog)
      .Field("Mode", &FogChanger::Mode)
      .Field("FogColor", &FogChanger::FogColor)
      .Field("FogStart", &FogChanger::FogStart)
      .Field("FogEnd", &FogChanger::FogEnd)
      .Field("FogDensity", &FogChanger::FogDensity)
      .Field("Ease", &FogChanger::Ease)
      .Field("Time", &FogChanger::Time);
}

namespace {

// Matches by name, not by casting the number, so the engine's enum may be numbered differently
// from the values stored in this component.
std::optional<vx::FogMode> ToEngine(FogChanger::FogMode mode) {
  switch (mode) {
    case FogChanger::FogMode::Linear:
      return vx::FogMode::Linear;
    case FogChanger::FogMode::Exponential:
      return vx::FogMode::Exponential;
    case FogChanger::FogMode::ExponentialSquared:
      return vx::FogMode::ExponentialSquared;
  }
  // An integer outside the three enumerators ends here, and the caller then leaves the current
  // formula alone.
  return std::nullopt;
}

std::optional<FogChanger::FogMode> FromEngine(vx::FogMode mode) {
  switch (mode) {
    case vx::FogMode::Linear:
      return FogChanger::FogMode::Linear;
    case vx::FogMode::Exponential:
      return FogChanger::FogMode::Exponential;
    case vx::FogMode::ExponentialSquared:
      return FogChanger::FogMode::ExponentialSquared;
  }
  return std::nullopt;
}

}  // namespace

void FogChanger::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::RenderSettings& settings = vx::RenderSettings::Of(GetWorld());
  // Takes effect at once, also when switching off: with EnableFog false the tweens below still
  // run, so the stored values reach their targets with the fog disabled.
  settings.fog.enabled = EnableFog;
  if (const auto mode = ToEngine(Mode)) settings.fog.mode = *mode;
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  // Colour, distances and density are all eased whichever formula is chosen, so the values the
  // current formula does not use are up to date if a later change selects another.
  vx::TweenFogColor(tweens, settings, FogColor, Time, Ease);
  vx::TweenFogStart(tweens, settings, FogStart, Time, Ease);
  vx::TweenFogEnd(tweens, settings, FogEnd, Time, Ease);
  vx::TweenFogDensity(tweens, settings, FogDensity, Time, Ease);
}

// Overwrites the target fields with the fog as it is now, halfway values included if a tween is
// running. Ease and Time stay as they were.
void FogChanger::Get() {
  const vx::Fog& fog = vx::RenderSettings::Of(GetWorld()).fog;
  EnableFog = fog.enabled;
  if (const auto mode = FromEngine(fog.mode)) Mode = *mode;
  FogColor = fog.color;
  FogStart = fog.start;
  FogEnd = fog.end;
  FogDensity = fog.density;
}

void FogChanger::Get2() {
  const auto* camera = GetComponent<CameraChanger>();
  if (!camera) {
    vx::LogError("无CameraChanger脚本！");
    return;
  }
  // This is the CameraChanger's target colour, not the live colour of its camera. To match the
  // camera's present background, run GetDataFromCamera on that component first.
  FogColor = camera->BackgroundColor;
}

}  // namespace VornexTemplate::Animations
