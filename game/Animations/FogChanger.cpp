/*
 * Pushes stored fog values into the world's render settings when the line enters, and can fill
 * those values from the current scene. OnTriggerEnter sets the switch and formula first, then
 * starts four tweens on the shared fog, so every FogChanger in a world writes to the same object.
 * Get copies that fog into the fields, and Get2 replaces only the colour.
 */
#include "game/Animations/FogChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/Animations/CameraChanger.h"
#include "game/Animations/EnumMap.h"
#include "game/Animations/FieldTweens.h"
#include "game/Basic/EnteringLine.h"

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

using Mode = FogChanger::FogMode;
constexpr EnumMap<Mode, vx::FogMode, 3> kFogModes{{{{Mode::Linear, vx::FogMode::Linear},
                                                    {Mode::Exponential, vx::FogMode::Exponential},
                                                    {Mode::ExponentialSquared, vx::FogMode::ExponentialSquared}}}};

}  // namespace

void FogChanger::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::RenderSettings& settings = vx::RenderSettings::Of(GetWorld());
  settings.fog.enabled = EnableFog;
  // A Mode number without an entry, such as 3, leaves the current formula in force.
  if (const auto mode = kFogModes.ToEngine(Mode)) settings.fog.mode = *mode;
  // The fog is no Trackable: its tweens belong to the library; both live as long as the world.
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  // All four values ease whatever the formula and even with EnableFog false, so parameters the
  // chosen formula does not use change too.
  FieldTweens(tweens, tweens, settings.fog, Time, Ease)
      .To(&vx::Fog::color, FogColor)
      .To(&vx::Fog::start, FogStart)
      .To(&vx::Fog::end, FogEnd)
      .To(&vx::Fog::density, FogDensity);
}

void FogChanger::Get() {
  const vx::Fog& fog = vx::RenderSettings::Of(GetWorld()).fog;
  EnableFog = fog.enabled;
  if (const auto mode = kFogModes.FromEngine(fog.mode)) Mode = *mode;
  FogColor = fog.color;
  FogStart = fog.start;
  FogEnd = fog.end;
  FogDensity = fog.density;
}

// Takes the colour stored in the neighbouring CameraChanger, not the one its camera shows now; to
// match the live camera, that component must be captured first. Without a neighbour FogColor stays
// unchanged.
void FogChanger::Get2() {
  const auto* camera = GetComponent<CameraChanger>();
  if (!camera) {
    vx::LogError("无CameraChanger脚本！");
    return;
  }
  FogColor = camera->BackgroundColor;
}

}  // namespace VornexTemplate::Animations
