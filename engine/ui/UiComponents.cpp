/*
 * Hands the static type of each widget component to the ComponentType registry in one loop; a new
 * widget type has to be added to that list to be registered with them.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace vx {

void RegisterUiComponents() {
  for (const ComponentType* t :
       {&Canvas::StaticType(), &UiRect::StaticType(), &Text::StaticType(), &Image::StaticType(),
        &RawImage::StaticType(), &CanvasGroup::StaticType(), &Button::StaticType()})
    ComponentType::Register(*t);
}

}  // namespace vx
