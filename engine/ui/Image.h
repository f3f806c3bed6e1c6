#pragma once

#include "engine/core/FieldType.h"

#include <array>
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace vx {

// A sprite (or, with none, a plain rectangle) tinted by its colour. The fill
// amount shows only a part of it, 0 nothing .. 1 all, cut across the fill
// direction: progress bars. The sprite is cut with the rect, not squeezed.
class Image : public Graphic {
  VX_COMPONENT(Image)
 public:
  // Numbered as scene data stores them.
  enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1 };
  // Where a partial fill starts: the left (horizontal) or bottom (vertical)
  // edge, or the opposite one.
  enum class FillOrigin : int32_t { LeftOrBottom = 0, RightOrTop = 1 };

  Weak<Sprite> sprite;
  float fillAmount = 1.0f;  // taken as 0 .. 1; not a number draws nothing
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::LeftOrBottom;
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<EnumName, 2> EnumNames(Image::FillMethod) { return {{{"Horizontal", 0}, {"Vertical", 1}}}; }
constexpr std::array<EnumName, 2> EnumNames(Image::FillOrigin) { return {{{"LeftOrBottom", 0}, {"RightOrTop", 1}}}; }

}  // namespace vx
