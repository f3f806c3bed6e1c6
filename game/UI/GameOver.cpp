/*
 * Each tick rebuilds the whole screen from the line's current values, so nothing has to report a
 * change to it. In a level with crowns, the stored record first updates the class-wide flag, which
 * then picks the crown style. The badge is judged apart from that, on the present run alone.
 * Without a line the tick changes nothing, and widgets that are not linked are skipped.
 */
#include "game/UI/GameOver.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/Basic/MainLine.h"
#include "game/Basic/ProgressRecords.h"

#include <string>

namespace VornexTemplate::UI {

using Basic::ProgressRecords;

VX_DEFINE_COMPONENT(GameOver)

void GameOver::Describe(vx::TypeBuilder<GameOver>& t) {
  t.Field("MainLine", &GameOver::MainLine)
      .Field("LevelNameText", &GameOver::LevelNameText)
      .Field("DiamondText", &GameOver::DiamondText)
      .Field("PercentageText", &GameOver::PercentageText)
      .Field("NormalCrown1", &GameOver::NormalCrown1)
      .Field("NormalCrown2", &GameOver::NormalCrown2)
      .Field("NormalCrown3", &GameOver::NormalCrown3)
      .Field("PerfectCrown1", &GameOver::PerfectCrown1)
      .Field("PerfectCrown2", &GameOver::PerfectCrown2)
      .Field("PerfectCrown3", &GameOver::PerfectCrown3)
      .Field("PerfectImage", &GameOver::PerfectImage)
      .Field("NormalCrown", &GameOver::NormalCrown)
      .Field("NormalCrown_Grey", &GameOver::NormalCrown_Grey)
      .Field("PerfectCrown", &GameOver::PerfectCrown)
      .Field("PerfectCrown_Grey", &GameOver::PerfectCrown_Grey);
  t.Operation("Crown", &GameOver::Crown);
}

namespace {
template <class W>
void Show(const vx::Weak<W>& widget, bool shown) {
  if (W* w = widget.Get()) w->Object().SetActive(shown);
}
void SetText(const vx::Weak<vx::Text>& widget, std::string text) {
  if (vx::Text* w = widget.Get()) w->text = std::move(text);
}
}  // namespace

void GameOver::OnCreate() {
  MainLine = GetWorld().FindFirst<Basic::MainLine>();
  // The badge stays hidden until a tick has judged the run.
  Show(PerfectImage, false);
}

void GameOver::Tick() {
  const Basic::MainLine* line = MainLine.Get();
  if (!line) return;
  const Basic::MainLine::LevelInfos& info = line->gUIObjects.LevelInformation;
  const int percentage = line->mainObjects.Percentage;
  bool perfectRun;
  if (info.HasCrown) {
    if (const auto* store = GetWorld().Get<vx::Store>()) {
      const int v = ProgressRecords::Read(*store, info.LevelRecordId, ProgressRecords::kPerfect);
      // Only 0 and 1 change the flag; another value, or a missing store, leaves it as it was.
      if (v == 1) IsPerfect = true;
      if (v == 0) IsPerfect = false;
    }
    Crown(IsPerfect);
    // In a level of 10 diamonds, 100 percent with 10 diamonds and 3 crowns earns the badge, and 2
    // crowns do not. A recorded perfect can therefore show the perfect crowns without the badge.
    perfectRun = percentage >= 100 && line->DiamondCount >= info.MaxDiamondCount && line->CrownCount >= 3;
  } else {
    for (const auto* crown :
         {&PerfectCrown1, &PerfectCrown2, &PerfectCrown3, &NormalCrown1, &NormalCrown2, &NormalCrown3})
      Show(*crown, false);
    // A level without crowns leaves them out of the test, since the count could not be met there.
    perfectRun = percentage >= 100 && line->DiamondCount >= info.MaxDiamondCount;
  }
  Show(PerfectImage, perfectRun);
  SetText(PercentageText, std::to_string(percentage) + "%");
  SetText(DiamondText, std::to_string(line->DiamondCount) + "/" + std::to_string(info.MaxDiamondCount));
  SetText(LevelNameText, info.LevelName);
}

void GameOver::Crown(bool Perfect) {
  const vx::Weak<vx::RawImage>* shown[] = {&NormalCrown1, &NormalCrown2, &NormalCrown3};
  const vx::Weak<vx::RawImage>* hidden[] = {&PerfectCrown1, &PerfectCrown2, &PerfectCrown3};
  // The arrays hold pointers to the links, so the swap only changes which set is shown and leaves
  // the links themselves alone.
  if (Perfect) std::swap(shown, hidden);
  for (const auto* image : shown) Show(*image, true);
  for (const auto* image : hidden) Show(*image, false);
  vx::Texture* lit = (Perfect ? PerfectCrown : NormalCrown).Get();
  vx::Texture* unlit = (Perfect ? PerfectCrown_Grey : NormalCrown_Grey).Get();
  const int count = MainLine ? MainLine->CrownCount : 0;
  // Slots count from 0, so a CrownCount of 2 lights slots 0 and 1 and leaves slot 2 unlit.
  for (int slot = 0; slot < 3; ++slot)
    if (vx::RawImage* image = shown[slot]->Get()) image->texture = count > slot ? lit : unlit;
}

}  // namespace VornexTemplate::UI
