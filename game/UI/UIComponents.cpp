#include "game/UI/UIComponents.h"

#include "engine/core/ComponentType.h"

namespace VornexTemplate::UI {

void RegisterUIComponents() {
  for (const vx::ComponentType* type : std::initializer_list<const vx::ComponentType*>{})
    vx::ComponentType::Register(*type);
}

}  // namespace VornexTemplate::UI
