// The level select menu: which level is selected (class-wide, so the menu
// reopens on the level last played), its name and best records on screen,
// its crowns, the arrows' availability, the preview song and the camera's
// background colour. Rebuilt every frame from the level descriptors and the
// progress records.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx {
class AudioSource;
class Camera;
class Text;
}  // namespace vx

namespace VornexTemplate::UI {

class LevelInformation;
class LRButton;
class PlayLevel;

class MenuSettings : public vx::Component {
  VX_COMPONENT(MenuSettings)
 public:
  vx::Weak<vx::Text> NameText;        // the selected level's name
  vx::Weak<vx::Text> DiamondText;     // best diamonds / the level's total
  vx::Weak<vx::Text> PercentageText;  // best percentage
  vx::Weak<LRButton> LeftButton;
  vx::Weak<LRButton> RightButton;
  vx::Weak<vx::SceneObject> LevelModelHolder;          // parent of the level models; the carousel moves it
  std::vector<vx::Weak<LevelInformation>> LevelInfos;  // the levels, left to right
  vx::Vec3 LV3Next{0.0f};  // ModelPosition of the level after the selected one, refreshed every frame
  vx::Vec3 LV3Last{0.0f};  // and of the one before it
  // Index of the selected level in LevelInfos: 0 at program start, kept across scene loads.
  static int32_t NowLevelId;
  std::string SceneName;                  // scene of the selected level
  int32_t NowPer = 0;                     // its best percentage
  int32_t NowDia = 0;                     // its best diamond count
  int32_t NowCro = 0;                     // its best crown count
  int32_t NowRecordId = 0;                // its record id
  vx::Weak<vx::Camera> MainCamera;        // replaced at creation by the scene's first camera
  vx::Weak<PlayLevel> PlayButton;         // replaced at creation by the scene's play button
  vx::Weak<vx::AudioSource> AudioPlayer;  // the preview player; the scene's first audio source

  void OnCreate() override;
  void OnStart() override;
  void Tick() override;

  void MassageSeter();
  void MassageChanger();
  void PDC_TextChanger();

  // The selected level's descriptor; null when NowLevelId is outside LevelInfos.
  LevelInformation* Selected() const;
  int32_t LevelCount() const { return static_cast<int32_t>(LevelInfos.size()); }
  // Whether the records of the selected level earn the perfect crown.
  bool IsPerfect(const LevelInformation& level) const;

 private:
  int ReadRecord(std::string_view suffix) const;
  void ShowArrow(LRButton* button, bool usable) const;
  void ShowCrowns(const LevelInformation& level) const;

  bool DontDestroyOnLoadDone = false;  // the preview player has been kept across loads
};

}  // namespace VornexTemplate::UI
