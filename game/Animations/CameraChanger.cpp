/*
 * Copies a stored look to a camera when the line enters, and through Get copies a camera's look
 * back into the same fields. Both directions pass the clear mode through a pair of translators
 * that return nothing for a value without a counterpart, and the destination then keeps what it
 * had. The entry path sets clear mode and projection directly and leaves the other values to the
 * world's tweens.
 */
#include "game/Animations/CameraChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTweens.h"
#include "game/Basic/EnteringLine.h"

#include <optional>

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(CameraChanger)

void CameraChanger::Describe(vx::TypeBuilder<CameraChanger>& t) {
  // Range and Help apply to the field named just before them, so a new field must not be put
  // between a field and its limits.
  t.Field("Camera", &CameraChanger::Camera)
      .Field("clearFlags", &CameraChanger::clearFlags)
      .Field("BackgroundColor", &CameraChanger::BackgroundColor)
      .Field("projection", &CameraChanger::projection)
      .Field("FieldOfView", &CameraChanger::FieldOfView)
      .Range(0.0f, 179.0f)
      .Help("仅Perspective像机下可使用")
      .Field("CameraSize", &CameraChanger::CameraSize)
      .Help("仅Orthographic像机下可使用")
      .Field("Ease", &CameraChanger::Ease)
      .Field("Time", &CameraChanger::Time);
}

namespace {

std::optional<vx::ClearMode> ToEngine(CameraChanger::ClearFlags flags) {
  // Without a default label, compilers that check enum switches can warn when an enumerator is
  // added but not handled.
  switch (flags) {
    case CameraChanger::ClearFlags::Skybox:
      return vx::ClearMode::Skybox;
    case CameraChanger::ClearFlags::SolidColor:
      return vx::ClearMode::SolidColor;
  }
  // Reached when the field holds an integer that is no enumerator, which an int32_t enum can do.
  return std::nullopt;
}

std::optional<CameraChanger::ClearFlags> FromEngine(vx::ClearMode mode) {
  switch (mode) {
    case vx::ClearMode::Skybox:
      return CameraChanger::ClearFlags::Skybox;
    case vx::ClearMode::SolidColor:
      return CameraChanger::ClearFlags::SolidColor;
    // The component has no setting for these two modes, so they translate to nothing.
    case vx::ClearMode::Depth:
    case vx::ClearMode::Nothing:
      break;
  }
  return std::nullopt;
}

}  // namespace

void CameraChanger::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::Camera* camera = Camera.Get();
  if (!camera) {
    vx::LogError("CameraChanger on \"{}\": no Camera set", Object().Name());
    return;
  }
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  if (const auto mode = ToEngine(clearFlags)) camera->clearFlags = *mode;
  vx::TweenBackgroundColor(tweens, *camera, BackgroundColor, Time, Ease);
  // Two separate tests instead of an else: a value that is neither enumerator leaves the camera's
  // projection as it is.
  if (projection == Projection::Orthographic) camera->orthographic = true;
  if (projection == Projection::Perspective) camera->orthographic = false;
  // Field of view and size are both eased whatever the projection, so the one not in use also ends
  // at its target.
  vx::TweenFieldOfView(tweens, *camera, FieldOfView, Time, Ease);
  vx::TweenOrthographicSize(tweens, *camera, CameraSize, Time, Ease);
}

void CameraChanger::Get() {
  const vx::Camera* camera = Camera.Get();
  if (!camera) {
    vx::LogError("未选择摄像机！");
    return;
  }
  // A camera that clears depth only, or nothing, leaves clearFlags at its earlier value while the
  // fields below are still overwritten. Ease and Time are not captured.
  if (const auto flags = FromEngine(camera->clearFlags)) clearFlags = *flags;
  BackgroundColor = camera->backgroundColor;
  projection = camera->orthographic ? Projection::Orthographic : Projection::Perspective;
  FieldOfView = camera->fieldOfView;
  CameraSize = camera->orthographicSize;
}

}  // namespace VornexTemplate::Animations
