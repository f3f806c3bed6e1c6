#pragma once

#include "engine/core/FieldType.h"
#include "engine/core/Handle.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <cstdint>
#include <string>

namespace vx {

// Where text sits in its rect. Numbered as scene data stores them.
enum class TextAlignment : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// A string (UTF-8) drawn in its rect, wrapped at the rect's width. With no
// font set it uses the system font found for Chinese text (Font::Default).
class Text : public Graphic {
  VX_COMPONENT(Text)
 public:
  std::string text;
  Weak<Font> font;
  int fontSize = 14;  // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;

  Font& DrawnFont() const;
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<EnumName, 9> EnumNames(TextAlignment) {
  return {{{"UpperLeft", 0},
           {"UpperCenter", 1},
           {"UpperRight", 2},
           {"MiddleLeft", 3},
           {"MiddleCenter", 4},
           {"MiddleRight", 5},
           {"LowerLeft", 6},
           {"LowerCenter", 7},
           {"LowerRight", 8}}};
}

}  // namespace vx
