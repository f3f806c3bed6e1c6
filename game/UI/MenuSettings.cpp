/*
 * Keeps the level select screen in step with NowLevelId, the class-wide index of the chosen level.
 * Creation looks up the scene's camera, play button and audio source and starts the preview. After
 * that each tick reloads the selected descriptor and its stored records, then writes texts, arrows
 * and crowns from them. The NowPer, NowDia and NowCro members carry the figures from one step to
 * the next, so the order of calls in Tick matters. PlayLevel reads SceneName from here when it is
 * clicked.
 */
#include "game/UI/MenuSettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Basic/ProgressRecords.h"
#include "game/UI/LRButton.h"
#include "game/UI/LevelInformation.h"
#include "game/UI/PlayLevel.h"

#include <string>

namespace VornexTemplate::UI {

namespace {
const vx::Color kArrowUsable{1.0f, 1.0f, 1.0f, 1.0f};
// A mid grey: 150 / 255 is about 0.59 in each colour channel, at full opacity.
const vx::Color kArrowBlocked{150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f, 1.0f};

void Show(const vx::Weak<vx::SceneObject>& object, bool shown) {
  if (vx::SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

int32_t MenuSettings::NowLevelId = 0;

VX_DEFINE_COMPONENT(MenuSettings)

void MenuSettings::Describe(vx::TypeBuilder<MenuSettings>& t) {
  t.Field("NameText", &MenuSettings::NameText)
      .Field("DiamondText", &MenuSettings::DiamondText)
      .Field("PercentageText", &MenuSettings::PercentageText)
      .Field("LeftButton", &MenuSettings::LeftButton)
      .Field("RightButton", &MenuSettings::RightButton)
      .Field("LevelModelHolder", &MenuSettings::LevelModelHolder)
      .Field("LevelInfos", &MenuSettings::LevelInfos)
      .Field("LV3Next", &MenuSettings::LV3Next)
      .Field("LV3Last", &MenuSettings::LV3Last)
      .Field("SceneName", &MenuSettings::SceneName)
      .Field("NowPer", &MenuSettings::NowPer)
      .Field("NowDia", &MenuSettings::NowDia)
      .Field("NowCro", &MenuSettings::NowCro)
      .Field("NowRecordId", &MenuSettings::NowRecordId)
      .Field("MainCamera", &MenuSettings::MainCamera)
      .Field("PlayButton", &MenuSettings::PlayButton)
      .Field("AudioPlayer", &MenuSettings::AudioPlayer)
      .Operation("MassageSeter", &MenuSettings::MassageSeter)
      .Operation("MassageChanger", &MenuSettings::MassageChanger)
      .Operation("PDC_TextChanger", &MenuSettings::PDC_TextChanger);
}

// Null has two causes: an index outside the list, or an entry whose weak reference no longer
// resolves. With three levels, 0 to 2 are valid. The sign is tested before the cast, because -1 as
// size_t would become a huge index.
LevelInformation* MenuSettings::Selected() const {
  if (NowLevelId < 0 || NowLevelId >= LevelCount()) return nullptr;
  return LevelInfos[static_cast<size_t>(NowLevelId)].Get();
}

void MenuSettings::OnCreate() {
  vx::World& world = GetWorld();
  const LevelInformation* level = Selected();
  if (vx::Camera* camera = MainCamera.Get(); camera && level) camera->backgroundColor = level->ThisLevelCameraBackColor;
  MainCamera = world.FindFirst<vx::Camera>();
  PlayButton = world.FindFirst<PlayLevel>();
  AudioPlayer = world.FindFirst<vx::AudioSource>();
  vx::AudioSource* player = AudioPlayer.Get();
  // The clip is set before Play below, so the song that starts belongs to the level kept in
  // NowLevelId.
  if (player && level) player->Clip = level->ThisLevelSound;
  // The effect is expected on the camera's first child; the count is checked before Child(0) is
  // taken.
  if (vx::Camera* camera = MainCamera.Get(); camera && camera->Object().ChildCount() > 0)
    if (auto* effect = camera->Object().Child(0).GetComponent<vx::ParticleSystem>()) effect->Play();
  if (player) player->Play();
  if (vx::SceneObject* holder = LevelModelHolder.Get(); holder && level)
    holder->GetTransform().SetPosition(level->ModelPosition);
}

void MenuSettings::OnStart() {
  if (DontDestroyOnLoadDone) return;
  // The preview goes on playing while the level loads; the level's start
  // platform finds it by its "DontDestroyOnLoad" tag and ends it at launch.
  if (vx::AudioSource* player = AudioPlayer.Get()) {
    GetWorld().KeepAcrossLoads(player->Object());
    DontDestroyOnLoadDone = true;
  }
}

// Reads for NowRecordId, so that must already hold the wanted level's id. Without a store the
// result is 0, the same as no progress.
int MenuSettings::ReadRecord(std::string_view suffix) const {
  const vx::Store* store = GetWorld().Get<vx::Store>();
  return store ? Basic::ProgressRecords::Read(*store, NowRecordId, suffix) : 0;
}

// Raises the figures to the stored records and never lowers them: NowPer 40 becomes 65 if 65 is
// stored, and stays 40 if 30 is stored.
void MenuSettings::MassageSeter() {
  using Records = Basic::ProgressRecords;
  if (const int v = ReadRecord(Records::kPercentage); v >= NowPer) NowPer = v;
  if (const int v = ReadRecord(Records::kDiamondCount); v >= NowDia) NowDia = v;
  if (const int v = ReadRecord(Records::kCrownCount); v >= NowCro) NowCro = v;
}

void MenuSettings::MassageChanger() {
  using Records = Basic::ProgressRecords;
  const LevelInformation* level = Selected();
  if (!level) return;
  if (vx::AudioSource* player = AudioPlayer.Get()) player->Clip = level->ThisLevelSound;
  if (vx::Text* name = NameText.Get()) name->text = level->LevelName;
  SceneName = level->SceneName;
  // Must precede the three reads below, since ReadRecord looks records up by this id.
  NowRecordId = level->RecordId;
  NowPer = ReadRecord(Records::kPercentage);
  NowDia = ReadRecord(Records::kDiamondCount);
  NowCro = ReadRecord(Records::kCrownCount);
}

void MenuSettings::PDC_TextChanger() {
  const LevelInformation* level = Selected();
  // The diamond text needs the level's total, as in "7/10", so it keeps its old content when no
  // level is selected; the percentage needs only NowPer.
  if (vx::Text* diamonds = DiamondText.Get(); diamonds && level)
    diamonds->text = std::to_string(NowDia) + "/" + std::to_string(level->MaxDiamondCount);
  if (vx::Text* percentage = PercentageText.Get()) percentage->text = std::to_string(NowPer) + "%";
}

void MenuSettings::ShowArrow(LRButton* button, bool usable) const {
  if (!button) return;
  if (auto* image = button->GetComponent<vx::Image>()) image->color = usable ? kArrowUsable : kArrowBlocked;
  if (auto* widget = button->GetComponent<vx::Button>()) widget->SetEnabled(usable);
}

// Compares the selected level's figures, so the argument must be the selected level's descriptor.
bool MenuSettings::IsPerfect(const LevelInformation& level) const {
  // Against the level's own diamond total, not a fixed 10: a level with 12
  // diamonds is not mastered at 10, and one with 5 can still be.
  return NowCro >= 3 && NowDia >= level.MaxDiamondCount && NowPer >= 100;
}

void MenuSettings::ShowCrowns(const LevelInformation& level) const {
  // Worked out first and set once, so a model hidden for the perfect crown
  // is not switched on and off again within the frame.
  const bool perfect = IsPerfect(level);
  // Crowns add up: NowCro 2 shows models 1 and 2 and hides 3. A perfect level hides all three and
  // shows only the holder.
  Show(level.ThisLevelCrownModel1, !perfect && NowCro >= 1);
  Show(level.ThisLevelCrownModel2, !perfect && NowCro >= 2);
  Show(level.ThisLevelCrownModel3, !perfect && NowCro >= 3);
  Show(level.ThisLevelPerfectCrownHolder, perfect);
}

// MassageChanger has to run before the texts and crowns, which use the figures it loads; otherwise
// a newly chosen level would show the previous one's figures for a frame.
void MenuSettings::Tick() {
  MassageSeter();
  MassageChanger();
  PDC_TextChanger();
  ShowArrow(LeftButton.Get(), NowLevelId > 0);
  // With four levels the right arrow is blocked at index 3. With none, the count minus 1 is -1, so
  // both arrows are blocked at index 0.
  ShowArrow(RightButton.Get(), NowLevelId < LevelCount() - 1);
  if (const LevelInformation* level = Selected()) ShowCrowns(*level);
  const auto positionOf = [&](int32_t index) -> const LevelInformation* {
    return index >= 0 && index < LevelCount() ? LevelInfos[static_cast<size_t>(index)].Get() : nullptr;
  };
  // At either end of the list there is no neighbour, and the field keeps the last position it was
  // given.
  if (const LevelInformation* next = positionOf(NowLevelId + 1)) LV3Next = next->ModelPosition;
  if (const LevelInformation* last = positionOf(NowLevelId - 1)) LV3Last = last->ModelPosition;
}

}  // namespace VornexTemplate::UI
