// The levels built from the player's songs, in the menu's carousel after the
// shipped levels: each a copy of the carousel's last level (its model and
// crowns) with the kept level's name, scene file, records and song, so the
// menu shows and plays it like a shipped level. Which levels are kept is the
// platform's to say (`Kept`, set by the program: on the desktop the data
// folder's songs/, docs/your-song.md); without it the carousel is the
// shipped levels alone. A kept level selected shows the remove button; its
// click forgets the level (`Forget`, the program's too) and takes it out of
// the carousel at once.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace VornexTemplate::UI {

class LevelInformation;
class MenuSettings;

class KeptSongLevels : public vx::Component {
  VX_COMPONENT(KeptSongLevels)
 public:
  struct Level {
    std::string name;       // shown on the menu
    std::string sceneFile;  // its scene file's full path
    int32_t recordId = 0;
    std::string songFile;  // its song as its scene names it (a content path, "yours/...")
  };
  // The levels kept for the world's player (class-wide: the program sets it once; tests reset it).
  static std::function<std::vector<Level>(vx::World&)> Kept;
  // Removes the kept level of that scene file for good.
  static std::function<void(vx::World&, const std::string& sceneFile)> Forget;

  vx::Weak<vx::SceneObject> LevelTemplate;  // the carousel entry each kept level is a copy of
  vx::Weak<UI::MenuSettings> Menu;
  vx::Weak<vx::SceneObject> RemoveButton;  // shown while a kept level is selected
  float Spacing = 7.0f;                    // between two entries along x

  void OnCreate() override;
  void Tick() override;
  // Bound to the remove button: forgets the selected kept level.
  void Remove();

 private:
  LevelInformation* SelectedKept() const;
  std::vector<vx::Weak<LevelInformation>> entries_;  // the copies made, left to right
};

}  // namespace VornexTemplate::UI
