/*
 * Passes the stored address to the application service when clicked, and does nothing if the world
 * has no such service.
 */
#include "game/UI/openurl.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/Application.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(openurl)

void openurl::Describe(vx::TypeBuilder<openurl>& t) {
  t.Field("url", &openurl::url).Operation("click", &openurl::click);
}

void openurl::click() {
  if (auto* application = GetWorld().Get<vx::Application>()) application->OpenUrl(url);
}

}  // namespace VornexTemplate::UI
