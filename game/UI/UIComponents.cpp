/*
 * Puts the user interface's component types into the engine's type registry, through which scene
 * files refer to components by name. One function walks a fixed list of static type descriptions
 * and registers them one after another. It has to run before a scene that names one of these types
 * is built, since the lookup by name goes through that registry.
 */
#include "game/UI/UIComponents.h"

#include "engine/core/ComponentType.h"
#include "game/UI/CalibrationScreen.h"
#include "game/UI/CanvasAlpha.h"
#include "game/UI/Continue.h"
#include "game/UI/ExitContinue.h"
#include "game/UI/GameOver.h"
#include "game/UI/KeptSongLevels.h"
#include "game/UI/LRButton.h"
#include "game/UI/LanguageSetting.h"
#include "game/UI/LevelHud.h"
#include "game/UI/LevelInformation.h"
#include "game/UI/LoadingBlock.h"
#include "game/UI/LowerSetting.h"
#include "game/UI/MenuSettings.h"
#include "game/UI/PauseMenu.h"
#include "game/UI/PlayLevel.h"
#include "game/UI/ProjectPageLink.h"
#include "game/UI/QualitySetting.h"
#include "game/UI/Quit.h"
#include "game/UI/RevivalPercentage.h"
#include "game/UI/SceneLoader.h"
#include "game/UI/Setting.h"
#include "game/UI/StartHint.h"
#include "game/UI/ToText.h"
#include "game/UI/Trip.h"
#include "game/UI/VolumeSlider.h"
#include "game/UI/openurl.h"
#include "game/UI/post.h"

namespace VornexTemplate::UI {

void RegisterUIComponents() {
  // A new component needs its header included above and an entry here. It also needs its name in
  // docs/components.md, because a schema test looks up each registered type on that page. MenuTab
  // has no entry of its own: only the concrete tabs Setting and Trip are listed. SceneLoader means
  // the button component of this namespace, not the engine's vx::SceneLoader, while ToText and
  // post are declared in the global namespace and so carry a leading "::".
  for (const vx::ComponentType* type : {&CanvasAlpha::StaticType(),
                                        &CalibrationScreen::StaticType(),
                                        &Continue::StaticType(),
                                        &ExitContinue::StaticType(),
                                        &GameOver::StaticType(),
                                        &KeptSongLevels::StaticType(),
                                        &RevivalPercentage::StaticType(),
                                        &LevelHud::StaticType(),
                                        &LevelInformation::StaticType(),
                                        &LoadingBlock::StaticType(),
                                        &LowerSetting::StaticType(),
                                        &LRButton::StaticType(),
                                        &LanguageSetting::StaticType(),
                                        &MenuSettings::StaticType(),
                                        &openurl::StaticType(),
                                        &PauseMenu::StaticType(),
                                        &PlayLevel::StaticType(),
                                        &ProjectPageLink::StaticType(),
                                        &QualitySetting::StaticType(),
                                        &Quit::StaticType(),
                                        &SceneLoader::StaticType(),
                                        &Setting::StaticType(),
                                        &StartHint::StaticType(),
                                        &Trip::StaticType(),
                                        &VolumeSlider::StaticType(),
                                        &::ToText::StaticType(),
                                        &::post::StaticType()})
    vx::ComponentType::Register(*type);
}

}  // namespace VornexTemplate::UI
