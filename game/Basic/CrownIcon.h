// A crown's indicator: a base crown mesh with a lit overlay (its first child)
// that fades in when the crown is collected and out when it is used.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/core/Handle.h"

#include <array>
#include <cstdint>

namespace vx {
class Material;
}

namespace VornexTemplate::Basic {

class CrownIcon : public vx::Component {
  VX_COMPONENT(CrownIcon)
 public:
  // Numbered as scene data stores them. The component's Type() hides the
  // name, so declarations spell it `enum Type`; `Type::White` reads as usual.
  enum class Type : int32_t { Black = 0, White = 1 };

  enum Type IconType = Type::Black;  // which material pair to use
  vx::Weak<vx::Material> WhiteOn;    // lit overlay, white theme
  vx::Weak<vx::Material> WhiteOff;   // base crown, white theme
  vx::Weak<vx::Material> BlackOn;    // lit overlay, black theme
  vx::Weak<vx::Material> BlackOff;   // base crown, black theme

  void OnCreate() override;

  // The overlay's own copy of its material (made on first use, so fading this
  // icon changes no other icon that shares the material); nullptr without a
  // first child, a renderer on it or a material.
  vx::Material* Overlay() const;
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<vx::EnumName, 2> EnumNames(enum CrownIcon::Type) { return {{{"Black", 0}, {"White", 1}}}; }

}  // namespace VornexTemplate::Basic
