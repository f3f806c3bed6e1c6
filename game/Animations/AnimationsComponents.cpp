#include "game/Animations/AnimationsComponents.h"

#include "engine/core/ComponentType.h"

namespace VornexTemplate::Animations {

void RegisterAnimationsComponents() {
  for (const vx::ComponentType* type : std::initializer_list<const vx::ComponentType*>{})
    vx::ComponentType::Register(*type);
}

}  // namespace VornexTemplate::Animations
