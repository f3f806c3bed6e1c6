// One level of the menu's carousel: its description (name, scene, record id,
// diamond total, song, camera colour), its crown display and where the
// carousel holder must stand to centre the level's model.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <string>

namespace VornexTemplate::UI {

class LevelInformation : public vx::Component {
  VX_COMPONENT(LevelInformation)
 public:
  vx::Weak<vx::SceneObject> ThisLevelCrownModel1;  // crown models of the crown display
  vx::Weak<vx::SceneObject> ThisLevelCrownModel2;
  vx::Weak<vx::SceneObject> ThisLevelCrownModel3;
  vx::Weak<vx::SceneObject> ThisLevelCrownHolder;              // shown exactly when HasCrown
  vx::Weak<vx::SceneObject> ThisLevelPerfectCrownHolder;       // shown instead of the three models
  vx::Weak<vx::AudioClip> ThisLevelSound;                      // the level's song, played as the preview
  vx::Color ThisLevelCameraBackColor{1.0f, 1.0f, 1.0f, 1.0f};  // menu background while selected
  std::string SceneName;                                       // the level's scene, loaded by name
  std::string LevelName = "标题";                              // shown on the menu
  vx::Vec3 ModelPosition{0.0f};  // holder position that centres this level's model; set at creation
  int32_t RecordId = 0;          // prefix of the level's progress record keys
  int32_t MaxDiamondCount = 10;  // the level's diamond total
  bool HasCrown = true;

  void OnCreate() override;
  void Tick() override;
};

}  // namespace VornexTemplate::UI
