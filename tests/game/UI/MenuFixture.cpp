/*
 * Builds a complete level menu in a test world: levels with songs and crowns, texts, arrows, play
 * and side buttons, two cameras and a preview player, all wired by hand as a scene would be. The
 * constructor sets the selected level and adds the subsystems before it creates any object. Tests
 * then write saved records, run frames and read back what the menu shows. The selected level is
 * static and the store is a file on disk, so the destructor resets the one and deletes the other
 * to keep tests apart.
 */
#include "MenuFixture.h"

#include "engine/audio/Audio.h"
#include "engine/store/Store.h"
#include "engine/tween/Tweens.h"

#include <unistd.h>

namespace VornexTemplate::UI::test {

namespace {
// Makes a clip of zero samples; the low rate keeps it small, as 30 s needs only 30000 values.
std::unique_ptr<vx::AudioClip> Song(const std::string& name, double seconds) {
  vx::ClipSamples samples;
  samples.sampleRate = 1000;
  samples.pcm.assign(static_cast<size_t>(seconds * samples.sampleRate), 0);
  return std::make_unique<vx::AudioClip>(name, std::move(samples));
}
}  // namespace

MenuFixture::MenuFixture(std::vector<Level> levelSpecs, int selected, vx::Vec3 holderAt) {
  // Process id and object address together keep fixtures that are alive at the same time, in one
  // process or several, from sharing a database.
  storeFile_ = std::filesystem::temp_directory_path() / ("vx-menu-" + std::to_string(getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)) + ".sqlite");
  // Ids and addresses can recur, so a file left by a run that never reached the destructor could
  // otherwise bring old records into this one.
  std::filesystem::remove(storeFile_);
  MenuSettings::NowLevelId = selected;
  world.AddSubsystem<vx::Tweens>();
  world.AddSubsystem<vx::Audio>();
  world.AddSubsystem<vx::Store>(storeFile_);

  // Stays open until the constructor returns, so every reference below is set before the scope
  // closes.
  vx::World::BuildScope build(world);
  vx::SceneObject* menuObject = world.CreateObject("Menu");
  menu = menuObject->AddComponent<MenuSettings>();

  vx::SceneObject* cameraObject = world.CreateObject("Main Camera");
  camera = cameraObject->AddComponent<vx::Camera>();
  effect = world.CreateObject("Stars", cameraObject)->AddComponent<vx::ParticleSystem>();
  effect->playOnCreate = false;
  designerCamera = world.CreateObject("Designer Camera")->AddComponent<vx::Camera>();
  // The menu is given this camera, not the one on the object named Main Camera, which carries the
  // particle effect.
  menu->MainCamera = designerCamera;

  holder = world.CreateObject("Level Models");
  holder->GetTransform().SetPosition(holderAt);
  menu->LevelModelHolder = holder;
  for (size_t i = 0; i < levelSpecs.size(); ++i) {
    const Level& spec = levelSpecs[i];
    vx::SceneObject* o = world.CreateObject("Level " + std::to_string(i), holder);
    // Levels stand 10 units apart along the holder's x axis: level 2 sits at local x = 20.
    o->GetTransform().SetLocalPosition({10.0f * static_cast<float>(i), 0.0f, 0.0f});
    auto* level = o->AddComponent<LevelInformation>();
    level->RecordId = spec.recordId;
    level->SceneName = "level" + std::to_string(i);
    // A spec marked as defaults leaves these three fields as LevelInformation sets them; its
    // record id, scene name and song are still filled in.
    if (!spec.defaults) {
      level->MaxDiamondCount = spec.maxDiamonds;
      level->ThisLevelCameraBackColor = spec.color;
      level->LevelName = "Level " + std::to_string(i);
    }
    songs.push_back(Song("song" + std::to_string(i), 30.0));
    // The level gets a plain pointer while songs keeps ownership. Growing the vector moves the
    // owning pointers, not the clips, so earlier levels' pointers stay valid.
    level->ThisLevelSound = songs.back().get();
    vx::SceneObject* crowns = world.CreateObject("Crowns", o);
    level->ThisLevelCrownHolder = crowns;
    level->ThisLevelCrownModel1 = world.CreateObject("Crown 1", crowns);
    level->ThisLevelCrownModel2 = world.CreateObject("Crown 2", crowns);
    level->ThisLevelCrownModel3 = world.CreateObject("Crown 3", crowns);
    level->ThisLevelPerfectCrownHolder = world.CreateObject("Perfect Crown", o);
    levels.push_back(level);
    // Filled in step with levels, so one index means the same level in both lists.
    menu->LevelInfos.push_back(level);
  }

  const auto text = [&](const char* label) { return world.CreateObject(label)->AddComponent<vx::Text>(); };
  name = text("Name");
  diamonds = text("Diamonds");
  percentage = text("Percentage");
  menu->NameText = name;
  menu->DiamondText = diamonds;
  menu->PercentageText = percentage;

  const auto arrow = [&](const char* label, LRButton::lr way) {
    vx::SceneObject* o = world.CreateObject(label);
    o->AddComponent<vx::Image>();
    o->AddComponent<vx::Button>();
    auto* button = o->AddComponent<LRButton>();
    button->MenuSettings = menu;
    button->LeftOrRight = way;
    return button;
  };
  left = arrow("Left", LRButton::lr::Left);
  right = arrow("Right", LRButton::lr::Right);
  menu->LeftButton = left;
  menu->RightButton = right;

  vx::SceneObject* playObject = world.CreateObject("Play");
  playObject->AddComponent<vx::Button>();
  play = playObject->AddComponent<PlayLevel>();

  for (const char* label : {"Trip", "Setting"}) {
    vx::SceneObject* o = world.CreateObject(label);
    o->AddComponent<vx::Image>();
    o->AddComponent<vx::Button>();
    // The first letter picks the component, so a further label starting with T would also become a
    // Trip.
    if (label[0] == 'T')
      trip = o->AddComponent<UI::Trip>();
    else
      setting = o->AddComponent<UI::Setting>();
  }

  vx::SceneObject* preview = world.CreateObject("Preview");
  // No menu field is given this player; the tag and the name are all that mark its object.
  preview->SetTag("DontDestroyOnLoad");
  player = preview->AddComponent<vx::AudioSource>();
}

MenuFixture::~MenuFixture() {
  MenuSettings::NowLevelId = 0;
  std::filesystem::remove(storeFile_);
  // SQLite can keep a write-ahead log and a shared-memory file beside the database, under its name
  // plus these suffixes.
  std::filesystem::remove(storeFile_.string() + "-wal");
  std::filesystem::remove(storeFile_.string() + "-shm");
}

void MenuFixture::Frames(int count) {
  for (int i = 0; i < count; ++i) world.Frame(kFrame);
}

void MenuFixture::Store(const std::string& key, int value) { world.Get<vx::Store>()->SetInt(key, value); }

// Keys are the record id followed by a field name: id 3 with best 80 stores 80 under
// "3Percentage". Levels with the same id therefore share one record. This only writes to the store
// and does not tell the menu to read it again.
void MenuFixture::Records(int recordId, int best, int diamondCount, int crownCount) {
  const std::string id = std::to_string(recordId);
  Store(id + "Percentage", best);
  Store(id + "DiamondCount", diamondCount);
  Store(id + "CrownCount", crownCount);
}

// Gives one digit per crown, the three models first and the perfect crown last: "1100" means the
// first two are active. The index is not checked, so it must be below the number of levels.
std::string MenuFixture::CrownsShown(size_t level) const {
  const LevelInformation& l = *levels[level];
  std::string out;
  for (const auto* crown :
       {&l.ThisLevelCrownModel1, &l.ThisLevelCrownModel2, &l.ThisLevelCrownModel3, &l.ThisLevelPerfectCrownHolder})
    out += crown->Get()->ActiveSelf() ? '1' : '0';
  return out;
}

}  // namespace VornexTemplate::UI::test
