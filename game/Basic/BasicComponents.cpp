#include "game/Basic/BasicComponents.h"

#include "engine/core/ComponentType.h"
#include "game/Basic/Diamond.h"
#include "game/Basic/LineBase.h"
#include "game/Basic/MainLine.h"
#include "game/Basic/ObjectFollower.h"
#include "game/Basic/RoadMaker.h"
#include "game/Basic/ScaleSelf.h"

namespace VornexTemplate::Basic {

void RegisterBasicComponents() {
  for (const vx::ComponentType* type :
       {&Diamond::StaticType(), &LineBase::StaticType(), &MainLine::StaticType(), &ObjectFollower::StaticType(),
        &RoadMaker::StaticType(), &ScaleSelf::StaticType()})
    vx::ComponentType::Register(*type);
}

}  // namespace VornexTemplate::Basic
