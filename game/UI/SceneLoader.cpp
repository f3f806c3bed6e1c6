/*
 * Passes a button press on to the engine's scene loader, with one flag choosing the kind of load.
 */
#include "game/UI/SceneLoader.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(SceneLoader)

void SceneLoader::Describe(vx::TypeBuilder<SceneLoader>& t) {
  t.Field("LoadSceneID", &SceneLoader::LoadSceneID)
      .Field("Self", &SceneLoader::Self)
      .Operation("Click", &SceneLoader::Click);
}

void SceneLoader::Click() {
  vx::SceneLoader* loader = GetWorld().Get<vx::SceneLoader>();
  // A world without a loader ignores the click.
  if (!loader) return;
  // While Self is set, LoadSceneID is not read.
  if (Self)
    loader->ReloadActive(false);
  else
    loader->LoadSceneInBackground(LoadSceneID);
}

}  // namespace VornexTemplate::UI
