// A level select menu built in code as the menu scene lays it out: a camera
// with a particle effect, a carousel holder with one descriptor per level
// (10 units apart along x, each with three crown models, a crown holder and a
// perfect crown), the name and record texts, the arrows, the play button, the
// two tabs, the preview player and a store in a temporary file. The menu's
// own object comes first, so the descriptors' creation order is what counts.
#pragma once

#include "UiTesting.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/UI/LRButton.h"
#include "game/UI/LevelInformation.h"
#include "game/UI/MenuSettings.h"
#include "game/UI/PlayLevel.h"
#include "game/UI/Setting.h"
#include "game/UI/Trip.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace VornexTemplate::UI::test {

class MenuFixture {
 public:
  struct Level {
    int recordId = 1;
    int maxDiamonds = 10;
    vx::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool defaults = false;  // leave the diamond total, colour and name as a new descriptor has them
  };
  // `selected` is NowLevelId when the menu is built (kept from an earlier menu);
  // `holderAt` is where the carousel holder stands while the descriptors are created.
  explicit MenuFixture(std::vector<Level> levels, int selected = 0, vx::Vec3 holderAt = vx::Vec3(0.0f));
  ~MenuFixture();
  MenuFixture(const MenuFixture&) = delete;
  MenuFixture& operator=(const MenuFixture&) = delete;

  void Frames(int count = 1);
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  void Store(const std::string& key, int value);
  // Records of the level with this record id: best percentage, diamonds, crowns.
  void Records(int recordId, int best, int diamondCount, int crownCount);

  static bool Clickable(const vx::Component* on) { return on->GetComponent<vx::Button>()->Enabled(); }
  static vx::Color Tint(const vx::Component* on) { return on->GetComponent<vx::Image>()->color; }
  // Which of the level's crown models 1..3 and its perfect crown are shown.
  std::string CrownsShown(size_t level) const;

  vx::World world;
  MenuSettings* menu = nullptr;
  std::vector<LevelInformation*> levels;
  vx::SceneObject* holder = nullptr;
  vx::Camera* camera = nullptr;
  vx::Camera* designerCamera = nullptr;  // a second camera set on the menu by hand
  vx::ParticleSystem* effect = nullptr;
  vx::AudioSource* player = nullptr;
  vx::Text* name = nullptr;
  vx::Text* diamonds = nullptr;
  vx::Text* percentage = nullptr;
  LRButton* left = nullptr;
  LRButton* right = nullptr;
  PlayLevel* play = nullptr;
  UI::Trip* trip = nullptr;
  UI::Setting* setting = nullptr;
  std::vector<std::unique_ptr<vx::AudioClip>> songs;

 private:
  std::filesystem::path storeFile_;
};

}  // namespace VornexTemplate::UI::test
