/*
 * Hands the build's page address to the openurl component on the same object, or deactivates that
 * object when the address is empty.
 */
#include "game/UI/ProjectPageLink.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/UI/openurl.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(ProjectPageLink)

void ProjectPageLink::Describe(vx::TypeBuilder<ProjectPageLink>&) {}

std::string_view ProjectPageLink::Address() { return VX_PROJECT_PAGE; }

void ProjectPageLink::OnCreate() {
  if (Address().empty()) {
    Object().SetActive(false);
    return;
  }
  // An object without an openurl component stays active and unchanged.
  if (auto* link = Object().GetComponent<openurl>()) link->url = std::string(Address());
}

}  // namespace VornexTemplate::UI
