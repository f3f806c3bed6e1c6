/*
 * Names the five layout values for reflection; the placement arithmetic that uses them is in
 * PlaceRect, not here.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Reflection.h"

namespace vx {

VX_DEFINE_COMPONENT(UiRect)

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("sizeDelta", &UiRect::sizeDelta)
      .Field("anchoredPosition", &UiRect::anchoredPosition);
}

}  // namespace vx
