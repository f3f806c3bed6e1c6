// Points the home page button at the project's page, as the build was
// configured with it (CMake's VX_PROJECT_PAGE, by default the README's
// repository address): the button's `openurl` gets the address when the
// button is created; a build with no page switches the button off instead of
// opening an address that leads nowhere.
#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace VornexTemplate::UI {

class ProjectPageLink : public vx::Component {
  VX_COMPONENT(ProjectPageLink)
 public:
  // The build's project page; empty when it has none.
  static std::string_view Address();

  void OnCreate() override;
};

}  // namespace VornexTemplate::UI
