// The in-level screens: the result screen's crowns, badge and texts, and the
// revival prompt's progress display and its two buttons.
#include "game/Basic/LineFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/Basic/Crown.h"
#include "game/Basic/ProgressRecords.h"
#include "game/UI/Continue.h"
#include "game/UI/ExitContinue.h"
#include "game/UI/GameOver.h"
#include "game/UI/RevivalPercentage.h"

#include <gtest/gtest.h>

#include <array>

namespace VornexTemplate::UI::test {
namespace {

using Basic::ProgressRecords;
using Basic::test::LineFixture;

// Adds one component to a fresh child object of the given parent. The object belongs to the world,
// so the returned pointer is only good while that world lives.
template <class W>
W* Widget(vx::World& world, const char* name, vx::SceneObject* parent) {
  return world.CreateObject(name, parent)->AddComponent<W>();
}

// The line's result screen, filled with its widgets and the four textures.
class ResultScreen {
 public:
  // Fills the panel that the line fixture already holds as its game over interface, instead of
  // making a second one, so activating that panel through the line shows this screen. The textures
  // are handed over by address from the members below, so this object has to stay alive for each
  // frame that draws on them.
  explicit ResultScreen(LineFixture& f) {
    vx::World::BuildScope build(f.world);
    vx::SceneObject* panel = f.line->gUIObjects.GameOverInterface.Get();
    screen = panel->AddComponent<GameOver>();
    screen->LevelNameText = Widget<vx::Text>(f.world, "Name", panel);
    screen->DiamondText = Widget<vx::Text>(f.world, "Diamonds", panel);
    screen->PercentageText = Widget<vx::Text>(f.world, "Percentage", panel);
    // Each slot gets an object of its own, because Crowns() tells hidden from shown by the
    // object's active state and not by its texture.
    for (auto* slot : {&screen->NormalCrown1, &screen->NormalCrown2, &screen->NormalCrown3, &screen->PerfectCrown1,
                       &screen->PerfectCrown2, &screen->PerfectCrown3})
      *slot = Widget<vx::RawImage>(f.world, "Crown", panel);
    screen->PerfectImage = Widget<vx::Image>(f.world, "Badge", panel);
    screen->NormalCrown = &normal;
    screen->NormalCrown_Grey = &normalGrey;
    screen->PerfectCrown = &perfect;
    screen->PerfectCrown_Grey = &perfectGrey;
  }
  // "n" normal lit, "g" normal unlit, "P" perfect lit, "G" perfect unlit,
  // "-" hidden; normal slots then perfect slots.
  std::string Crowns() const {
    std::string out;
    for (const auto* slot : {&screen->NormalCrown1, &screen->NormalCrown2, &screen->NormalCrown3,
                             &screen->PerfectCrown1, &screen->PerfectCrown2, &screen->PerfectCrown3}) {
      const vx::RawImage* image = slot->Get();
      const vx::Texture* t = image->texture.Get();
      // The active state is tested first, so a hidden slot reads "-" whatever texture it holds. A
      // shown slot with a texture other than these four reads "?", which no expected string
      // contains, so it fails the comparison. A perfect-style screen with one crown reads
      // "---PGG".
      out += !image->Object().ActiveSelf() ? '-'
             : t == &normal                ? 'n'
             : t == &normalGrey            ? 'g'
             : t == &perfect               ? 'P'
             : t == &perfectGrey           ? 'G'
                                           : '?';
    }
    return out;
  }
  bool Badge() const { return screen->PerfectImage->Object().ActiveSelf(); }

  // One pixel each is enough: Crowns() compares the addresses of these four textures, never their
  // colours.
  vx::Texture normal{"Crown", 1, 1, {255, 220, 80, 255}};
  vx::Texture normalGrey{"CrownGrey", 1, 1, {120, 120, 120, 255}};
  vx::Texture perfect{"PerfectCrown", 1, 1, {160, 80, 255, 255}};
  vx::Texture perfectGrey{"PerfectCrownGrey", 1, 1, {90, 80, 110, 255}};
  GameOver* screen = nullptr;
};

// The table separates two results. The crown style follows the stored record: none gives normal
// crowns, 1 gives perfect ones, and another value such as 5 leaves the style to the flag's earlier
// state. The badge looks at this run alone: 100%, all 12 diamonds and, where the level has crowns,
// three of them.
TEST(ResultScreenTest, CrownStyleFollowsTheRecordAndTheBadgeThisRun) {
  // The first test of the program: the class-wide flag as the program starts.
  EXPECT_FALSE(GameOver::IsPerfect) << "initially false";
  struct Case {
    const char* what;
    bool hasCrown;
    int record;  // stored perfect record; -1: none stored
    int percentage, diamonds, crowns;
    bool wasPerfect;  // GameOver::IsPerfect before the screen shows
    const char* crownImages;
    bool badge;
  };
  // The level has 12 diamonds, so neither the text nor the badge can lean on a fixed 10.
  const Case cases[] = {
      {"no record, nothing collected", true, -1, 40, 2, 0, true, "ggg---", false},
      {"no record, one crown", true, -1, 40, 2, 1, false, "ngg---", false},
      {"no record, a perfect run", true, -1, 100, 12, 3, false, "nnn---", true},
      {"a crown spent on a revival", true, -1, 100, 12, 2, false, "nng---", false},
      {"every crown, a diamond missing", true, -1, 100, 11, 3, false, "nnn---", false},
      {"every crown, ten of the twelve diamonds", true, 1, 100, 10, 3, false, "---PPP", false},
      {"the record set, a poor run", true, 1, 12, 0, 1, false, "---PGG", false},
      {"the record set, a perfect run", true, 1, 100, 12, 3, false, "---PPP", true},
      {"more than three crowns count as three", true, 1, 50, 0, 5, false, "---PPP", false},
      {"a record of another value keeps perfect", true, 5, 50, 0, 2, true, "---PPG", false},
      {"a record of another value keeps normal", true, 5, 50, 0, 2, false, "nng---", false},
      {"a lost run at 100% with all diamonds", true, -1, 100, 12, 0, false, "ggg---", false},
      {"a level without crowns: none shown", false, 1, 100, 12, 0, true, "------", true},
      {"a level without crowns, diamonds missing", false, -1, 100, 11, 3, false, "------", false},
      {"a level without crowns at 99%", false, -1, 99, 12, 0, false, "------", false},
      {"99% with everything collected", true, -1, 99, 12, 3, false, "nnn---", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is static and carries over from the case before, so each case sets it. It decides
    // the result in the two cases with record 5: true gives "---PPG", false gives "nng---", both
    // with two crowns.
    GameOver::IsPerfect = c.wasPerfect;
    LineFixture f;
    ResultScreen r(f);
    f.line->gUIObjects.LevelInformation.LevelRecordId = 4;
    f.line->gUIObjects.LevelInformation.HasCrown = c.hasCrown;
    f.line->gUIObjects.LevelInformation.LevelName = "霓虹阶梯";
    f.line->gUIObjects.LevelInformation.MaxDiamondCount = 12;
    // For -1 the key is left out of the store altogether, which is not the same as storing a
    // value. The id 4 has to match the LevelRecordId set above, or the screen would look under
    // another key.
    if (c.record >= 0) f.Store(ProgressRecords::Key(4, ProgressRecords::kPerfect), c.record);
    f.line->mainObjects.Percentage = c.percentage;
    f.line->DiamondCount = c.diamonds;
    f.line->CrownCount = c.crowns;
    // The level information, record and counts are all in place before the panel is shown, and the
    // results are read only after one frame has run.
    f.line->gUIObjects.GameOverInterface->SetActive(true);
    EXPECT_FALSE(r.Badge()) << "hidden at creation";
    f.Frame();
    EXPECT_EQ(r.Crowns(), c.crownImages);
    EXPECT_EQ(r.Badge(), c.badge);
    EXPECT_EQ(r.screen->PercentageText->text, std::to_string(c.percentage) + "%");
    EXPECT_EQ(r.screen->DiamondText->text, std::to_string(c.diamonds) + "/12");
    EXPECT_EQ(r.screen->LevelNameText->text, "霓虹阶梯");
  }
  // Puts the shared flag back, so that later tests do not inherit the last case's value.
  GameOver::IsPerfect = false;
}

// The level keeps its default record id here, which is why the record goes under id 0. The inner
// block destroys the fixture and its world before the flag is read, so a true value can only come
// from the class itself.
TEST(ResultScreenTest, IsPerfectIsClassWideAndOutlivesTheScene) {
  GameOver::IsPerfect = false;
  {
    LineFixture f;
    ResultScreen r(f);
    f.Store(ProgressRecords::Key(0, ProgressRecords::kPerfect), 1);
    f.line->gUIObjects.GameOverInterface->SetActive(true);
    f.Frame();
  }
  EXPECT_TRUE(GameOver::IsPerfect);
  GameOver::IsPerfect = false;
}

// A lost run with one crown collected: the prompt up, its buttons wired, the
// result screen authored at 0.8 alpha (or another).
class LostWithACrown {
 public:
  // The crown's place (2, 1, 0) and its 7 percent are values the accept test looks for afterwards.
  // Both buttons get the prompt as the interface they hide.
  explicit LostWithACrown(float resultAlpha = 0.8f) {
    vx::World::BuildScope build(f.world);
    vx::SceneObject* crownObject = f.world.CreateObject("Crown");
    crownObject->GetTransform().SetPosition({2, 1, 0});
    crown = crownObject->AddComponent<Basic::Crown>();
    crown->RevivalPercentage = 7;
    vx::SceneObject* prompt = f.line->gUIObjects.RevivalInterface.Get();
    accept = Widget<Continue>(f.world, "Accept", prompt);
    accept->ContinueUI = prompt;
    decline = Widget<ExitContinue>(f.world, "Decline", prompt);
    decline->ContinueUI = prompt;
    progress = Widget<RevivalPercentage>(f.world, "Progress", prompt);
    progress->PercentageText = Widget<vx::Text>(f.world, "Text", prompt);
    progress->PercentageBar = Widget<vx::Image>(f.world, "Bar", prompt);
    f.line->gUIObjects.GameOverInterface->GetComponent<vx::CanvasGroup>()->alpha = resultAlpha;
  }
  // Settles the line, starts the run with a tap and then ends it. The crown is assigned by hand
  // and not collected, so it has to be set before GameOver. The 30 frames are half a second at 60
  // fps, which leaves the prompt's alpha between 0 and 1.
  void Lose() {
    f.Frame(2);
    f.Tap();
    f.Frame(5);
    f.line->Crown1 = &crown->Object();
    f.line->CrownCount = 1;
    f.line->DiamondCount = 4;
    f.line->GameOver(false, true);
    f.Frame(30);  // the prompt is fading in
  }
  vx::SceneObject* Prompt() const { return f.line->gUIObjects.RevivalInterface.Get(); }
  vx::SceneObject* Result() const { return f.line->gUIObjects.GameOverInterface.Get(); }

  // Owns the world that the pointers below point into.
  LineFixture f;
  Basic::Crown* crown = nullptr;
  Continue* accept = nullptr;
  ExitContinue* decline = nullptr;
  RevivalPercentage* progress = nullptr;
};

TEST(RevivalPromptTest, AcceptRevivesAtTheCrownHidesThePromptAndClearsTheDiamonds) {
  LostWithACrown s;
  s.Lose();
  ASSERT_TRUE(s.Prompt()->ActiveSelf());
  s.accept->Click();
  EXPECT_FALSE(s.Prompt()->ActiveSelf());
  EXPECT_EQ(s.f.line->DiamondCount, 0);
  EXPECT_EQ(s.f.line->CrownCount, 0);
  // Taken from the crown's RevivalPercentage, not from how far the lost run got.
  EXPECT_EQ(s.f.line->mainObjects.Percentage, 7);
  EXPECT_TRUE(vx::Approximately(s.f.line->GetTransform().Position(), {2, 1, 0}));
  // The revived line stands at the crown and does not run yet.
  EXPECT_FALSE(s.f.line->start);
  EXPECT_FALSE(s.Result()->ActiveSelf());
}

TEST(RevivalPromptTest, AcceptClearsTheDiamondsEvenWhereThereIsNoCrownToReviveAt) {
  LostWithACrown s;
  s.Lose();
  // Empties only the line's reference. The crown count stays at 1 and the crown object stays in
  // the world, so the missing reference alone prevents the revival.
  s.f.line->Crown1.Reset();
  s.accept->Click();
  EXPECT_FALSE(s.Prompt()->ActiveSelf());
  EXPECT_EQ(s.f.line->DiamondCount, 0);
  EXPECT_TRUE(s.f.line->Over);  // nothing to revive at
}

TEST(RevivalPromptTest, DeclineFadesTheResultInZeroesTheCrownsAndStopsEveryOtherTween) {
  // Whatever alpha the panel was authored with, also 0: it fades in from 0 to
  // 1 over 2 s with the default ease, as after every other end.
  for (const float authored : {0.8f, 0.0f}) {
    SCOPED_TRACE(authored);
    LostWithACrown s(authored);
    // Another running tween: a scenery move, which must stay where it was.
    vx::SceneObject* scenery = s.f.world.CreateObject("Scenery");
    // Four seconds outlast the roughly 37 frames that Lose() runs, so this move is still under way
    // when the prompt is declined.
    vx::Tweens::Of(s.f.world).MoveTo(scenery->GetTransform(), {10, 0, 0}, 4.0f);
    s.Lose();
    // Caught in the middle of its fade, so that a fade still running after the click would show as
    // a changed value below.
    const float promptAlpha = s.Prompt()->GetComponent<vx::CanvasGroup>()->alpha;
    ASSERT_GT(promptAlpha, 0.0f);
    ASSERT_LT(promptAlpha, 1.0f);
    const vx::Vec3 sceneryAt = scenery->GetTransform().Position();
    ASSERT_GT(sceneryAt.x, 0.0f);

    s.decline->click();
    const vx::CanvasGroup& result = *s.Result()->GetComponent<vx::CanvasGroup>();
    EXPECT_TRUE(s.Result()->ActiveSelf());
    EXPECT_FALSE(s.Prompt()->ActiveSelf());
    EXPECT_EQ(s.f.line->CrownCount, 0);
    // Already 0 right after the click, before another frame runs, so the authored 0.8 is not seen
    // first.
    EXPECT_FLOAT_EQ(result.alpha, 0.0f);
    EXPECT_EQ(vx::Tweens::Of(s.f.world).RunningCount(), 1u);  // the result's fade alone
    // 60 frames are one second, half of the two second fade, hence the ease at 0.5. The tolerance
    // of 0.02 leaves room for a frame's difference, since one frame is 1/120 of the fade.
    s.f.Frame(60);
    EXPECT_NEAR(result.alpha, vx::ApplyEase(vx::kDefaultEase, 0.5f), 0.02f);
    EXPECT_FLOAT_EQ(s.Prompt()->GetComponent<vx::CanvasGroup>()->alpha, promptAlpha);
    EXPECT_EQ(scenery->GetTransform().Position(), sceneryAt);
    // Makes 121 frames in all, one more than the 120 that two seconds take, so the fade has
    // arrived.
    s.f.Frame(61);
    EXPECT_FLOAT_EQ(result.alpha, 1.0f);
    EXPECT_TRUE(s.f.line->Over);  // the run stays over
  }
}

// The bar's fill is the percentage divided by 100, so 37 gives 0.37, and the cases include both
// ends of the range.
TEST(RevivalPromptTest, ProgressShowsThePercentageAsTextAndFill) {
  LostWithACrown s;
  s.Lose();
  for (const auto& [percentage, text, fill] :
       {std::tuple{0, "0%", 0.0f}, std::tuple{37, "37%", 0.37f}, std::tuple{100, "100%", 1.0f}}) {
    // Written straight to the line after the run is over. The widget picks it up in the next
    // frame, so one frame has to pass before the text and fill are read.
    s.f.line->mainObjects.Percentage = percentage;
    s.f.Frame();
    EXPECT_EQ(s.progress->PercentageText->text, text);
    EXPECT_FLOAT_EQ(s.progress->PercentageBar->fillAmount, fill);
  }
}

}  // namespace
}  // namespace VornexTemplate::UI::test
