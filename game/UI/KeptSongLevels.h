// The levels built from the player's songs, in the menu's carousel after the
// shipped levels: each a copy of the carousel's last level (its model and
// crowns) with the kept level's name, scene file, records and song, so the
// menu shows and plays it like a shipped level. Which levels are kept is the
// platform's to say (`Kept`, set by the program: on the desktop the data
// folder's songs/, docs/your-song.md); without it the carousel is the
// shipped levels alone. A kept level selected shows the remove button; its
// click forgets the level (`Forget`, the program's too) and takes it out of
// the carousel at once. A song dropped on the window (`BuildSong`) is built
// into a kept level on a worker thread (`Build`, the program's), its
// progress on the status text, and joins the carousel, selected, when done.
#pragma once

#include "engine/core/Component.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx {
class Text;
}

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

  // A song being built into a kept level beside the frames.
  struct Building {
    std::atomic<double> progress{0.0};  // 0 to 1, written by the worker
    struct Outcome {
      std::optional<Level> level;       // the level kept, or none
      std::string reason;               // why not: a written form with a {} for each value
      std::vector<std::string> values;  // (Language::FormatList)
    };
    std::future<Outcome> outcome;
    uint64_t startedInFrame = 0;
  };
  // How the next song's level is built, as the menu's buttons choose it
  // (class-wide: the choice holds across scene loads). The builder's names.
  struct Choice {
    std::string style = "stairs";  // stairs, winding
    double density = 1.5;          // turns per bar of four beats
    std::string theme;             // empty (bare), morning, lanterns, machine
  };
  static Choice Chosen;
  // Starts building the song (a file's path) into a kept level.
  static std::function<std::shared_ptr<Building>(vx::World&, const std::string& song, const Choice& choice)> Build;
  // The build going on (class-wide: it goes on across scene loads); none when idle.
  static std::shared_ptr<Building> Current;

  vx::Weak<vx::SceneObject> LevelTemplate;  // the carousel entry each kept level is a copy of (placed after the last)
  vx::Weak<UI::MenuSettings> Menu;
  vx::Weak<vx::SceneObject> RemoveButton;   // shown while a kept level is selected
  vx::Weak<vx::Text> StatusText;            // how to add a song, the build's progress, or why it made no level
  vx::Weak<vx::SceneObject> ChoiceButtons;  // the holder of the three below; shown where songs can be built
  vx::Weak<vx::Text> StyleText;             // the choice's style, density and theme, on their buttons
  vx::Weak<vx::Text> DensityText;
  vx::Weak<vx::Text> ThemeText;
  float Spacing = 7.0f;  // between two entries along x

  void OnCreate() override;
  void Tick() override;
  // Bound to the remove button: forgets the selected kept level.
  void Remove();
  // A song dropped on the window: builds its level unless one is being built.
  void BuildSong(std::string song);
  // Bound to the choice's buttons: each the next of its values, after the last the first.
  void NextStyle();
  void NextDensity();
  void NextTheme();

  static constexpr const char* kHint = "把歌曲拖到窗口里，生成它的关卡";
  static constexpr const char* kMaking = "正在生成关卡：{}%";

 private:
  LevelInformation* SelectedKept() const;
  LevelInformation* AddEntry(const Level& kept);
  void TakeBuilt();
  void PreviewSelected();
  void ShowChoice();
  std::vector<vx::Weak<LevelInformation>> entries_;  // the copies made, left to right
  std::vector<std::string> songFiles_;               // their songs, as their scenes name them; empty: no preview
};

}  // namespace VornexTemplate::UI
