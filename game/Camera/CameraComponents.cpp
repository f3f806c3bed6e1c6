/*
 * Hands the static type objects of the camera components to the engine's type registry in one
 * loop.
 */
#include "game/Camera/CameraComponents.h"

#include "engine/core/ComponentType.h"
#include "game/Camera/CameraFollower.h"
#include "game/Camera/CameraProjectionDynamicChanging.h"
#include "game/Camera/CameraShake.h"
#include "game/Camera/CameraShakeTrigger.h"
#include "game/Camera/CameraTrigger.h"
#include "game/Camera/ScreenAnchor.h"

namespace VornexTemplate::Camera {

// Call it before loading scenes that name these components. A new camera component needs its own
// entry in the list below.
void RegisterCameraComponents() {
  for (const vx::ComponentType* type :
       {&CameraFollower::StaticType(), &CameraTrigger::StaticType(), &CameraShake::StaticType(),
        &CameraShakeTrigger::StaticType(), &CameraProjectionDynamicChanging::StaticType(), &ScreenAnchor::StaticType()})
    vx::ComponentType::Register(*type);
}

}  // namespace VornexTemplate::Camera
