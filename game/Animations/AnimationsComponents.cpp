/*
 * Hands the static type descriptor of each listed animation component to the engine's type
 * registry, one after another.
 */
#include "game/Animations/AnimationsComponents.h"

#include "engine/core/ComponentType.h"
#include "game/Animations/AnimationLauncher.h"
#include "game/Animations/AnimatorPlayer.h"
#include "game/Animations/CameraChanger.h"
#include "game/Animations/DistanceUp.h"
#include "game/Animations/FogChanger.h"
#include "game/Animations/ImageColorChanger.h"
#include "game/Animations/LightChanger.h"
#include "game/Animations/MaterialColorChanger.h"
#include "game/Animations/MovingPosMax.h"
#include "game/Animations/RatateMax.h"
#include "game/Animations/ScaleMax.h"
#include "game/Animations/TransformAnimation.h"

namespace VornexTemplate::Animations {

void RegisterAnimationsComponents() {
  // The list holds addresses of descriptors returned by reference, so registering creates no
  // component. A new component of this folder needs its header included above and its StaticType()
  // added here; VX_DEFINE_COMPONENT in its own file does not put it in this list.
  for (const vx::ComponentType* type :
       {&CameraChanger::StaticType(), &FogChanger::StaticType(), &LightChanger::StaticType(),
        &MaterialColorChanger::StaticType(), &ImageColorChanger::StaticType(), &TransformAnimation::StaticType(),
        &MovingPosMax::StaticType(), &RatateMax::StaticType(), &ScaleMax::StaticType(), &DistanceUp::StaticType(),
        &AnimationLauncher::StaticType(), &AnimatorPlayer::StaticType()})
    vx::ComponentType::Register(*type);
}

}  // namespace VornexTemplate::Animations
