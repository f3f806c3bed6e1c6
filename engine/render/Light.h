#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>

namespace vx {

// Numbered as scene data stores them.
enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class ShadowKind : int32_t { None = 0, Hard = 1, Soft = 2 };

// A light source lighting every lit material per pixel. Directional lights
// shine along their object's +z; point lights in all directions up to `range`;
// spot lights along +z within `spotAngle`; area lights from a rectangle of
// `areaSize` facing +z (shaded from the nearest point of the rectangle).
// Only one directional light casts shadows: the brightest one that asks to.
class Light : public Component {
  VX_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // full cone angle, degrees
  Vec2 areaSize{1.0f, 1.0f};
  ShadowKind shadows = ShadowKind::None;
  float shadowStrength = 1.0f;  // 0 no darkening .. 1 full
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<EnumName, 4> EnumNames(LightType) {
  return {{{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {"Area", 3}}};
}
constexpr std::array<EnumName, 3> EnumNames(ShadowKind) { return {{{"None", 0}, {"Hard", 1}, {"Soft", 2}}}; }

}  // namespace vx
