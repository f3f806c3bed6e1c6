/*
 * Gathers the component classes of the line core and hands their type descriptions to the engine's
 * registry in one pass. Each class supplies its own description through StaticType(), so this code
 * holds no field names or other details of them. The headers above are needed because StaticType()
 * can only be called on a fully declared class.
 */
#include "game/Basic/BasicComponents.h"

#include "engine/core/ComponentType.h"
#include "game/Basic/ChangeDirection.h"
#include "game/Basic/Crown.h"
#include "game/Basic/CrownIcon.h"
#include "game/Basic/CrownTrigger.h"
#include "game/Basic/Diamond.h"
#include "game/Basic/Ending.h"
#include "game/Basic/EndingInvokeTrigger.h"
#include "game/Basic/EndingOpenTrigger.h"
#include "game/Basic/GravityChanger.h"
#include "game/Basic/GuideTap.h"
#include "game/Basic/GuideTapMaker.h"
#include "game/Basic/JumpTrigger.h"
#include "game/Basic/LineBase.h"
#include "game/Basic/MainLine.h"
#include "game/Basic/ObjectFollower.h"
#include "game/Basic/RoadMaker.h"
#include "game/Basic/ScaleSelf.h"
#include "game/Basic/SetActive.h"
#include "game/Basic/SetTurnForward.h"
#include "game/Basic/SpeedChanger.h"
#include "game/Basic/Teleport.h"

namespace VornexTemplate::Basic {

// Has to run before a scene file that names one of these components is loaded, since the registry
// is how such a name finds its type.
void RegisterBasicComponents() {
  // The list holds pointers so that the loop passes on each class's own description rather than a
  // copy of it. A new component in this folder needs both its include and an entry here; the
  // entries are kept in alphabetical order, which makes a gap easy to spot.
  for (const vx::ComponentType* type : {&ChangeDirection::StaticType(),
                                        &Crown::StaticType(),
                                        &CrownIcon::StaticType(),
                                        &CrownTrigger::StaticType(),
                                        &Diamond::StaticType(),
                                        &Ending::StaticType(),
                                        &EndingInvokeTrigger::StaticType(),
                                        &EndingOpenTrigger::StaticType(),
                                        &GravityChanger::StaticType(),
                                        &GuideTap::StaticType(),
                                        &GuideTapMaker::StaticType(),
                                        &JumpTrigger::StaticType(),
                                        &LineBase::StaticType(),
                                        &MainLine::StaticType(),
                                        &ObjectFollower::StaticType(),
                                        &RoadMaker::StaticType(),
                                        &ScaleSelf::StaticType(),
                                        &SetActive::StaticType(),
                                        &SetTurnForward::StaticType(),
                                        &SpeedChanger::StaticType(),
                                        &Teleport::StaticType()})
    vx::ComponentType::Register(*type);
}

}  // namespace VornexTemplate::Basic
