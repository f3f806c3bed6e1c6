/*
 * Sets a material to a starting colour when the level starts and eases it to another when the line
 * enters the volume. Both write to the material itself, so whatever else uses that same material
 * changes with it.
 */
#include "game/Animations/MaterialColorChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(MaterialColorChanger)

void MaterialColorChanger::Describe(vx::TypeBuilder<MaterialColorChanger>& t) {
  t.Field("Material", &MaterialColorChanger::Material)
      .Field("OriginalColor", &MaterialColorChanger::OriginalColor)
      .Field("Color", &MaterialColorChanger::Color)
      .Field("Ease", &MaterialColorChanger::Ease)
      .Field("Time", &MaterialColorChanger::Time);
}

// An unset Material is skipped without a message here and in the trigger; only Get logs it.
void MaterialColorChanger::OnStart() {
  if (vx::Material* material = Material.Get()) material->color = OriginalColor;
}

void MaterialColorChanger::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  if (vx::Material* material = Material.Get())
    vx::Tweens::Of(GetWorld()).To(*material, &vx::Material::color, Color, Time, Ease);
}

void MaterialColorChanger::Get() {
  const vx::Material* material = Material.Get();
  if (!material) {
    vx::LogError("未选择材质球！");
    return;
  }
  // Fills the starting colour, not the target Color, which has to be set separately.
  OriginalColor = material->color;
}

}  // namespace VornexTemplate::Animations
