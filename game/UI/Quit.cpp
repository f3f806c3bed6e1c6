/*
 * Ends the game from a button, skipping a step whose service the world lacks.
 */
#include "game/UI/Quit.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/Application.h"
#include "engine/store/Store.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(Quit)

void Quit::Describe(vx::TypeBuilder<Quit>& t) { t.Operation("click", &Quit::click); }

void Quit::OnStart() {
  if (!vx::Application::CanQuit()) Object().SetActive(false);
}

void Quit::click() {
  // Flushed before the quit request, so saved values do not depend on what shutdown does.
  if (auto* store = GetWorld().Get<vx::Store>()) store->Flush();
  if (auto* application = GetWorld().Get<vx::Application>()) application->Quit();
}

}  // namespace VornexTemplate::UI
