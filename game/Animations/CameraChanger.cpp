/*
 * Applies a stored look to a camera when the line enters the volume, and can copy a camera's
 * present look back into the same fields. OnTriggerEnter writes clear mode and projection
 * directly, then hands colour, field of view and size to FieldTweens; Get reads the same five
 * settings in the other direction. Both go through kClearModes, because the component numbers its
 * modes separately from the engine.
 */
#include "game/Animations/CameraChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/Animations/EnumMap.h"
#include "game/Animations/FieldTweens.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(CameraChanger)

void CameraChanger::Describe(vx::TypeBuilder<CameraChanger>& t) {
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

using Flags = CameraChanger::ClearFlags;
constexpr EnumMap<Flags, vx::ClearMode, 2> kClearModes{
    {{{Flags::Skybox, vx::ClearMode::Skybox}, {Flags::SolidColor, vx::ClearMode::SolidColor}}}};

}  // namespace

void CameraChanger::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::Camera* camera = Camera.Get();
  if (!camera) {
    vx::LogError("CameraChanger on \"{}\": no Camera set", Object().Name());
    return;
  }
  // A clearFlags number outside the table, say 2, gives nullopt, and the camera keeps the mode it
  // had.
  if (const auto mode = kClearModes.ToEngine(clearFlags)) camera->clearFlags = *mode;
  // Two tests rather than an else: a projection number other than 0 or 1 leaves the camera as it
  // is.
  if (projection == Projection::Orthographic) camera->orthographic = true;
  if (projection == Projection::Perspective) camera->orthographic = false;
  FieldTweens(vx::Tweens::Of(GetWorld()), *camera, Time, Ease)
      .To(&vx::Camera::backgroundColor, BackgroundColor)
      .To(&vx::Camera::fieldOfView, FieldOfView)
      .To(&vx::Camera::orthographicSize, CameraSize);
}

void CameraChanger::Get() {
  const vx::Camera* camera = Camera.Get();
  if (!camera) {
    vx::LogError("未选择摄像机！");
    return;
  }
  // An engine mode missing from the table leaves clearFlags at its earlier value; the other four
  // fields are still overwritten.
  if (const auto flags = kClearModes.FromEngine(camera->clearFlags)) clearFlags = *flags;
  BackgroundColor = camera->backgroundColor;
  projection = camera->orthographic ? Projection::Orthographic : Projection::Perspective;
  FieldOfView = camera->fieldOfView;
  CameraSize = camera->orthographicSize;
}

}  // namespace VornexTemplate::Animations
