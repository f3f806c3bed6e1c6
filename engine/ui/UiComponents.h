// engine/ui — widgets on screen-space canvases: canvas scaling from a
// reference resolution, rect layout (anchors, pivot, size, anchored position,
// local scale), text (SDL2_ttf, fontconfig), image, raw image, canvas group
// and button, plus the subsystem that turns pointer presses into clicks and
// the overlay that draws canvases with the OpenGL renderer. Depends on
// engine/core, engine/input and engine/render. Knows nothing of the game's screens.
#pragma once

namespace vx {

// Registers Canvas, UiRect, Text, Image, RawImage, CanvasGroup and Button by name for scene files.
void RegisterUiComponents();

}  // namespace vx
