/*
 * Takes the scene name from the first menu found in the world and passes it to the engine's scene
 * loader; without either one a click does nothing.
 */
#include "game/UI/PlayLevel.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "game/UI/MenuSettings.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(PlayLevel)

void PlayLevel::Describe(vx::TypeBuilder<PlayLevel>& t) { t.Operation("click", &PlayLevel::click); }

void PlayLevel::click() {
  const MenuSettings* menu = GetWorld().FindFirst<MenuSettings>();
  vx::SceneLoader* loader = GetWorld().Get<vx::SceneLoader>();
  if (menu && loader) loader->LoadScene(menu->SceneName);
}

}  // namespace VornexTemplate::UI
