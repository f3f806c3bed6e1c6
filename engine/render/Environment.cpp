/*
 * Registers the scene's fog, ambient and sky fields by name and copies them one way into the
 * world's RenderSettings on creation. The fields must hold their final values before OnCreate
 * runs, as later edits to them are not copied here.
 */
#include "engine/render/Environment.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderSettings.h"

namespace vx {

VX_DEFINE_COMPONENT(Environment)

void Environment::Describe(TypeBuilder<Environment>& t) {
  t.Field("fogEnabled", &Environment::fogEnabled)
      .Field("fogMode", &Environment::fogMode)
      .Field("fogColor", &Environment::fogColor)
      .Field("fogStart", &Environment::fogStart)
      .Field("fogEnd", &Environment::fogEnd)
      .Field("fogDensity", &Environment::fogDensity)
      .Field("ambientLight", &Environment::ambientLight)
      .Field("skyZenith", &Environment::skyZenith)
      .Field("skyHorizon", &Environment::skyHorizon)
      .Field("skyGround", &Environment::skyGround);
}

void Environment::OnCreate() {
  RenderSettings& settings = RenderSettings::Of(GetWorld());
  // Replaces the whole fog struct, so a Fog member left out of this list would return to its
  // default.
  settings.fog = {.enabled = fogEnabled,
                  .mode = fogMode,
                  .color = fogColor,
                  .start = fogStart,
                  .end = fogEnd,
                  .density = fogDensity};
  settings.ambientLight = ambientLight;
  settings.skyZenith = skyZenith;
  settings.skyHorizon = skyHorizon;
  settings.skyGround = skyGround;
}

}  // namespace vx
