// The authoring captures: operations a designer runs on a component to copy an
// engine object's current state into its fields, so that a look set up on the
// camera, fog, light, material or pose can be stored in the scene file. They
// are not operations of the component type (no event list can bind them);
// the capture command (`vornex capture`, docs/runner.md) and tests run them.
#pragma once

#include <span>
#include <string_view>

namespace vx {
class Component;
}

namespace VornexTemplate::Animations {

struct AuthoringCapture {
  std::string_view type;                  // component type name
  std::string_view operation;             // the component's own name for it
  std::string_view menuName;              // the name designers know it by
  void (*run)(vx::Component& component);  // the component must be of `type`
};

std::span<const AuthoringCapture> AuthoringCaptures();
// By menu name, or by operation name within the type; null when there is none.
const AuthoringCapture* FindAuthoringCapture(std::string_view type, std::string_view name);

}  // namespace VornexTemplate::Animations
