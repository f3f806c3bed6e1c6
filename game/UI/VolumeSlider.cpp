/*
 * Turns pointer input into a volume and shows that volume in the fill. The slider holds no copy of
 * the value: it reads the engine's volume back each tick, so changes made elsewhere show too.
 */
#include "game/UI/VolumeSlider.h"

#include "engine/audio/Volumes.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(VolumeSlider)

void VolumeSlider::Describe(vx::TypeBuilder<VolumeSlider>& t) {
  t.Field("Channel", &VolumeSlider::Channel)
      .Field("Fill", &VolumeSlider::Fill)
      .Field("Dragging", &VolumeSlider::Dragging);
}

void VolumeSlider::Tick() {
  vx::World& world = GetWorld();
  vx::Volumes& volumes = vx::Volumes::Of(world);
  const auto channel = Channel == 1 ? vx::Volumes::Channel::Effects : vx::Volumes::Channel::Music;
  const auto* input = world.Get<vx::Input>();
  const auto frame = vx::ScreenFrameOf(Object(), vx::UiSystem::Of(world).ScreenSize());
  if (input && frame) {
    // Only the frame of a press decides this, so a drag begun inside continues when the pointer
    // leaves the slider.
    if (input->PointerPressed()) Dragging = frame->rect.Contains(input->PointerPosition());
    if (!input->PointerHeld()) Dragging = false;
    const float width = frame->rect.Size().x;
    // For a slider from x 430 to 850, a pointer at 535 gives 105 / 420 = 0.25. The width check
    // prevents a division by zero.
    if (Dragging && width > 0.0f)
      volumes.Set(channel, std::clamp((input->PointerPosition().x - frame->rect.min.x) / width, 0.0f, 1.0f));
  }
  if (vx::Image* fill = Fill.Get()) fill->fillAmount = volumes.Of(channel);
}

}  // namespace VornexTemplate::UI
