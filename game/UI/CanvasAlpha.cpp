/*
 * Fades one canvas group in and the other out, then switches the faded one off through a delayed
 * call. to_setting and to_ms mirror each other: each cancels the switch-off the other may have
 * queued, starts both fades and queues its own.
 */
#include "game/UI/CanvasAlpha.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace VornexTemplate::UI {

namespace {
void SetScreenActive(const vx::Weak<vx::CanvasGroup>& screen, bool active) {
  if (vx::CanvasGroup* group = screen.Get()) group->Object().SetActive(active);
}
}  // namespace

VX_DEFINE_COMPONENT(CanvasAlpha)

void CanvasAlpha::Describe(vx::TypeBuilder<CanvasAlpha>& t) {
  // Invoke and CancelInvoke name msfalse and sfalse by string, so a rename here has to reach those
  // calls too.
  t.Field("setting_canvas", &CanvasAlpha::setting_canvas)
      .Field("ms_canvas", &CanvasAlpha::ms_canvas)
      .Operation("to_setting", &CanvasAlpha::to_setting)
      .Operation("msfalse", &CanvasAlpha::msfalse)
      .Operation("to_ms", &CanvasAlpha::to_ms)
      .Operation("sfalse", &CanvasAlpha::sfalse);
}

void CanvasAlpha::to_setting() {
  // If to_ms ran 0.1 s ago, its sfalse is due in 0.2 s and would switch this screen off during its
  // fade in.
  CancelInvoke("sfalse");
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  SetScreenActive(setting_canvas, true);
  if (vx::CanvasGroup* shown = setting_canvas.Get()) vx::TweenAlpha(tweens, *shown, 1.0f, kSeconds);
  if (vx::CanvasGroup* hidden = ms_canvas.Get()) vx::TweenAlpha(tweens, *hidden, 0.0f, kSeconds);
  // Waits as long as the fade, so the old screen stays active until its alpha reaches 0.
  Invoke("msfalse", kSeconds);
}

void CanvasAlpha::to_ms() {
  CancelInvoke("msfalse");
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  SetScreenActive(ms_canvas, true);
  if (vx::CanvasGroup* shown = ms_canvas.Get()) vx::TweenAlpha(tweens, *shown, 1.0f, kSeconds);
  if (vx::CanvasGroup* hidden = setting_canvas.Get()) vx::TweenAlpha(tweens, *hidden, 0.0f, kSeconds);
  Invoke("sfalse", kSeconds);
}

void CanvasAlpha::msfalse() { SetScreenActive(ms_canvas, false); }

void CanvasAlpha::sfalse() { SetScreenActive(setting_canvas, false); }

}  // namespace VornexTemplate::UI
