#include "game/UI/KeptSongLevels.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "game/UI/LevelInformation.h"
#include "game/UI/MenuSettings.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace VornexTemplate::UI {

std::function<std::vector<KeptSongLevels::Level>(vx::World&)> KeptSongLevels::Kept;
std::function<void(vx::World&, const std::string&)> KeptSongLevels::Forget;
std::function<std::shared_ptr<KeptSongLevels::Building>(vx::World&, const std::string&, const KeptSongLevels::Choice&)>
    KeptSongLevels::Build;
KeptSongLevels::Choice KeptSongLevels::Chosen;
std::shared_ptr<KeptSongLevels::Building> KeptSongLevels::Current;

namespace {

// The choice's values and how the buttons name them.
struct Named {
  const char* value;
  const char* text;
};
constexpr Named kStyles[] = {{"stairs", "风格：阶梯"}, {"winding", "风格：蜿蜒"}};
constexpr Named kThemes[] = {
    {"", "主题：无"}, {"morning", "主题：晨光"}, {"lanterns", "主题：纸灯笼"}, {"machine", "主题：机械"}};
struct Density {
  double value;
  const char* text;
};
constexpr Density kDensities[] = {{0.75, "难度：简单"}, {1.5, "难度：普通"}, {2.5, "难度：困难"}, {3.5, "难度：极难"}};

template <class T, size_t N, class Same>
size_t IndexOf(const T (&values)[N], Same same) {
  for (size_t i = 0; i < N; ++i)
    if (same(values[i])) return i;
  return 0;
}

// The song is there to be read (it is decoded only when its level is chosen).
bool ReadableSong(const vx::AssetLibrary& assets, const std::string& file) {
  std::error_code ec;
  try {
    return std::filesystem::is_regular_file(assets.Resolve(file), ec);
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

VX_DEFINE_COMPONENT(KeptSongLevels)

void KeptSongLevels::Describe(vx::TypeBuilder<KeptSongLevels>& t) {
  t.Field("LevelTemplate", &KeptSongLevels::LevelTemplate)
      .Field("Menu", &KeptSongLevels::Menu)
      .Field("RemoveButton", &KeptSongLevels::RemoveButton)
      .Field("StatusText", &KeptSongLevels::StatusText)
      .Field("ChoiceButtons", &KeptSongLevels::ChoiceButtons)
      .Field("StyleText", &KeptSongLevels::StyleText)
      .Field("DensityText", &KeptSongLevels::DensityText)
      .Field("ThemeText", &KeptSongLevels::ThemeText)
      .Field("Spacing", &KeptSongLevels::Spacing)
      .Operation("Remove", &KeptSongLevels::Remove)
      .Operation("BuildSong", &KeptSongLevels::BuildSong)
      .Operation("NextStyle", &KeptSongLevels::NextStyle)
      .Operation("NextDensity", &KeptSongLevels::NextDensity)
      .Operation("NextTheme", &KeptSongLevels::NextTheme)
      // Before the levels place themselves and the menu its carousel, so the copies are among them.
      .CreationOrder(-20);
}

void KeptSongLevels::OnCreate() {
  // Where no song can be built (the web for now), no hint to drop one.
  if (vx::Text* status = StatusText.Get(); status && !Build) status->text.clear();
  if (vx::SceneObject* buttons = ChoiceButtons.Get()) buttons->SetActive(static_cast<bool>(Build));
  ShowChoice();
  if (!Kept) return;
  for (const Level& kept : Kept(GetWorld())) AddEntry(kept);
}

LevelInformation* KeptSongLevels::AddEntry(const Level& kept) {
  vx::SceneObject* model = LevelTemplate.Get();
  MenuSettings* menu = Menu.Get();
  auto* assets = GetWorld().Get<vx::AssetLibrary>();
  if (!model || !menu || !assets || !model->GetComponent<LevelInformation>()) return nullptr;
  if (!ReadableSong(*assets, kept.songFile)) {
    // Its song gone, the level cannot be played: it is left out of the carousel.
    vx::LogError("kept level \"{}\" ({}) left out: its song {} is gone", kept.name, kept.sceneFile, kept.songFile);
    return nullptr;
  }
  // One step after the carousel's last level, whichever levels the menu has.
  const LevelInformation* last = menu->LevelInfos.empty() ? nullptr : menu->LevelInfos.back().Get();
  vx::Vec3 at = (last ? last->GetTransform() : model->GetTransform()).LocalPosition();
  at.x += Spacing;
  vx::SceneObject* entry = GetWorld().Copy(*model, model->Parent());
  entry->SetName("Level " + kept.name);
  entry->GetTransform().SetLocalPosition(at);
  auto* info = entry->GetComponent<LevelInformation>();
  info->LevelName = kept.name;
  info->SceneName = kept.sceneFile;
  info->RecordId = kept.recordId;
  info->MaxDiamondCount = 10;                 // the builder's levels have ten
  info->ThisLevelSound = {};                  // its own song, once chosen (PreviewSelected), not the copied level's
  info->ModelPosition = {-at.x, 0.0f, 0.0f};  // as the level places itself at creation
  menu->LevelInfos.push_back(info);
  entries_.push_back(info);
  songFiles_.push_back(kept.songFile);
  return info;
}

void KeptSongLevels::PreviewSelected() {
  LevelInformation* level = SelectedKept();
  auto* assets = GetWorld().Get<vx::AssetLibrary>();
  if (!level || level->ThisLevelSound.Get() || !assets) return;
  // Decoded only once chosen: a song held as sound takes tens of megabytes, and a player may keep many.
  const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.Get() == level; });
  const std::string& file = songFiles_[static_cast<size_t>(at - entries_.begin())];
  try {
    level->ThisLevelSound = dynamic_cast<vx::AudioClip*>(
        &assets->Load({std::string(vx::AudioClip::kAssetKind), file, file, std::nullopt, nullptr}));
  } catch (const std::exception& e) {
    vx::LogError("kept level \"{}\": no preview: {}", level->LevelName, e.what());
    songFiles_[static_cast<size_t>(at - entries_.begin())].clear();
  }
}

void KeptSongLevels::BuildSong(std::string song) {
  if (Current || !Build) return;  // one at a time
  Current = Build(GetWorld(), song, Chosen);
  if (Current) Current->startedInFrame = GetWorld().Time().frameCount;
}

void KeptSongLevels::ShowChoice() {
  const auto show = [](const vx::Weak<vx::Text>& text, const char* shown) {
    if (vx::Text* t = text.Get()) t->text = shown;
  };
  show(StyleText, kStyles[IndexOf(kStyles, [](const Named& n) { return Chosen.style == n.value; })].text);
  show(ThemeText, kThemes[IndexOf(kThemes, [](const Named& n) { return Chosen.theme == n.value; })].text);
  show(DensityText, kDensities[IndexOf(kDensities, [](const Density& d) { return Chosen.density == d.value; })].text);
}

void KeptSongLevels::NextStyle() {
  const size_t at = IndexOf(kStyles, [](const Named& n) { return Chosen.style == n.value; });
  Chosen.style = kStyles[(at + 1) % std::size(kStyles)].value;
  ShowChoice();
}

void KeptSongLevels::NextDensity() {
  const size_t at = IndexOf(kDensities, [](const Density& d) { return Chosen.density == d.value; });
  Chosen.density = kDensities[(at + 1) % std::size(kDensities)].value;
  ShowChoice();
}

void KeptSongLevels::NextTheme() {
  const size_t at = IndexOf(kThemes, [](const Named& n) { return Chosen.theme == n.value; });
  Chosen.theme = kThemes[(at + 1) % std::size(kThemes)].value;
  ShowChoice();
}

void KeptSongLevels::TakeBuilt() {
  Building& building = *Current;
  const auto* loader = GetWorld().Get<vx::SceneLoader>();
  // Headless runs take the outcome in the second frame after the drop, waiting for it, so they repeat.
  const bool waits = loader && loader->WaitsForBackgroundLoads();
  if (waits && GetWorld().Time().frameCount < building.startedInFrame + 2) return;
  if (!waits && building.outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    if (vx::Text* status = StatusText.Get())
      status->text = vx::Language::Of(GetWorld()).Format(kMaking, static_cast<int>(building.progress * 100));
    return;
  }
  const Building::Outcome outcome = building.outcome.get();
  Current.reset();
  vx::Text* status = StatusText.Get();
  if (!outcome.level) {
    if (status) status->text = vx::Language::Of(GetWorld()).FormatList(outcome.reason, outcome.values);
    return;
  }
  if (status) status->text = kHint;
  MenuSettings* menu = Menu.Get();
  // Kept again (the same song and options): it is in the carousel already.
  for (const auto& entry : entries_)
    if (const LevelInformation* info = entry.Get(); info && info->SceneName == outcome.level->sceneFile) return;
  if (AddEntry(*outcome.level) && menu) {
    MenuSettings::NowLevelId = menu->LevelCount() - 1;
    if (vx::SceneObject* holder = menu->LevelModelHolder.Get())
      holder->GetTransform().SetPosition(menu->Selected()->ModelPosition);
  }
}

LevelInformation* KeptSongLevels::SelectedKept() const {
  const MenuSettings* menu = Menu.Get();
  LevelInformation* selected = menu ? menu->Selected() : nullptr;
  for (const auto& entry : entries_)
    if (selected && entry.Get() == selected) return selected;
  return nullptr;
}

void KeptSongLevels::Tick() {
  if (vx::SceneObject* button = RemoveButton.Get()) button->SetActive(SelectedKept() != nullptr);
  PreviewSelected();
  if (Current) TakeBuilt();
}

void KeptSongLevels::Remove() {
  MenuSettings* menu = Menu.Get();
  LevelInformation* level = SelectedKept();
  if (!menu || !level || !Forget) return;
  Forget(GetWorld(), level->SceneName);
  // Out of the carousel at once: the kept levels after it move up a step, and the selection stays in place.
  const auto gone = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.Get() == level; });
  for (auto later = gone + 1; later != entries_.end(); ++later)
    if (LevelInformation* info = later->Get()) {
      vx::Vec3 at = info->GetTransform().LocalPosition();
      at.x -= Spacing;
      info->GetTransform().SetLocalPosition(at);
      info->ModelPosition = {-at.x, 0.0f, 0.0f};
    }
  songFiles_.erase(songFiles_.begin() + (gone - entries_.begin()));
  entries_.erase(gone);
  std::erase_if(menu->LevelInfos, [&](const auto& e) { return e.Get() == level; });
  GetWorld().Destroy(level->Object());
  MenuSettings::NowLevelId = std::min(MenuSettings::NowLevelId, menu->LevelCount() - 1);
  if (vx::SceneObject* holder = menu->LevelModelHolder.Get(); holder && menu->Selected())
    holder->GetTransform().SetPosition(menu->Selected()->ModelPosition);
}

}  // namespace VornexTemplate::UI
