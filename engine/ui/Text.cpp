/*
 * Describes the text widget's fields to reflection and picks the font it draws with.
 */
#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

namespace vx {

VX_DEFINE_COMPONENT(Text)

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment);
}

// An unset or expired font handle gives null and falls back.
Font& Text::DrawnFont() const {
  if (Font* f = font.Get()) return *f;
  return Font::Default();
}

}  // namespace vx
