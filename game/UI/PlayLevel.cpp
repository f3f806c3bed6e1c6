#include "game/UI/PlayLevel.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "game/UI/MenuSettings.h"

#include <filesystem>

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(PlayLevel)

void PlayLevel::Describe(vx::TypeBuilder<PlayLevel>& t) { t.Operation("click", &PlayLevel::click); }

void PlayLevel::click() {
  const MenuSettings* menu = GetWorld().FindFirst<MenuSettings>();
  vx::SceneLoader* loader = GetWorld().Get<vx::SceneLoader>();
  if (!menu || !loader) return;
  // A build list's scenes go by name; a level kept from the player's song is its file's full path.
  if (std::filesystem::path(menu->SceneName).is_absolute())
    loader->LoadFile(menu->SceneName);
  else
    loader->LoadScene(menu->SceneName);
}

}  // namespace VornexTemplate::UI
