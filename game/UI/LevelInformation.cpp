/*
 * At creation the level works out where the carousel holder has to stand, early enough for the
 * menu's own creation to use it. After that, each tick only copies HasCrown to the crown holder's
 * active state.
 */
#include "game/UI/LevelInformation.h"

#include "engine/core/Reflection.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(LevelInformation)

void LevelInformation::Describe(vx::TypeBuilder<LevelInformation>& t) {
  t.Field("ThisLevelCrownModel1", &LevelInformation::ThisLevelCrownModel1)
      .Field("ThisLevelCrownModel2", &LevelInformation::ThisLevelCrownModel2)
      .Field("ThisLevelCrownModel3", &LevelInformation::ThisLevelCrownModel3)
      .Field("ThisLevelCrownHolder", &LevelInformation::ThisLevelCrownHolder)
      .Field("ThisLevelPerfectCrownHolder", &LevelInformation::ThisLevelPerfectCrownHolder)
      .Field("ThisLevelSound", &LevelInformation::ThisLevelSound)
      .Field("ThisLevelCameraBackColor", &LevelInformation::ThisLevelCameraBackColor)
      .Field("SceneName", &LevelInformation::SceneName)
      .Field("LevelName", &LevelInformation::LevelName)
      .Field("ModelPosition", &LevelInformation::ModelPosition)
      .Field("RecordId", &LevelInformation::RecordId)
      .Field("MaxDiamondCount", &LevelInformation::MaxDiamondCount)
      .Field("HasCrown", &LevelInformation::HasCrown)
      // The menu places its carousel from these positions in its own creation.
      .CreationOrder(-10);
}

void LevelInformation::OnCreate() {
  const float x = GetTransform().Position().x;
  // The sum comes to -x: a model at x = 12 gives -12, the shift that brings it to 0. It is
  // computed once, so later slides of the holder do not alter it.
  ModelPosition = {x + (-2.0f) * x, 0.0f, 0.0f};
}

void LevelInformation::Tick() {
  // Being set each tick, the holder follows a change of HasCrown without further calls.
  if (vx::SceneObject* holder = ThisLevelCrownHolder.Get()) holder->SetActive(HasCrown);
}

}  // namespace VornexTemplate::UI
