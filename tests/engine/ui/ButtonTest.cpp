/*
 * Drives buttons through a running World: pointer events are queued, frames are stepped, and the
 * clicks that reach a listener are counted. The fixture gives two overlapping buttons an onClick
 * that calls a reflected operation on a counter on the same object, so a test covers input, hit
 * testing and the event call together. Queued events take effect when the world runs a frame, so
 * counts are read after one.
 */
#include "engine/core/ComponentType.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

class ClickCounter : public Component {
  VX_COMPONENT(ClickCounter)
 public:
  int clicks = 0;
  void Count() { ++clicks; }
};
// The name given to Operation is the one AddListener is handed in MakeButton, so the two strings
// must match.
VX_DEFINE_COMPONENT(ClickCounter)
void ClickCounter::Describe(TypeBuilder<ClickCounter>& t) { t.Operation("Count", &ClickCounter::Count); }

// An 800 x 600 screen with two overlapping buttons: "back" at the centre
// (100 x 100) and "front", drawn later, covering its right half.
struct Buttons : ::testing::Test {
  World world;
  QueuedInput* input = nullptr;
  Input* frameInput = nullptr;
  Button* back = nullptr;
  Button* front = nullptr;
  ClickCounter* backClicks = nullptr;
  ClickCounter* frontClicks = nullptr;

  void SetUp() override {
    auto source = std::make_unique<QueuedInput>();
    // The move below leaves source empty, so the raw pointer for queuing events is taken first;
    // Input owns the object from then on.
    input = source.get();
    frameInput = &world.AddSubsystem<Input>();
    frameInput->SetSource(std::move(source));
    world.AddSubsystem<UiSystem>().SetScreenSize({800, 600});
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    std::tie(back, backClicks) = MakeButton(canvas, "back", {0, 0});
    std::tie(front, frontClicks) = MakeButton(canvas, "front", {50, 0});
  }
  std::pair<Button*, ClickCounter*> MakeButton(SceneObject* parent, const char* name, Vec2 position) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<UiRect>()->anchoredPosition = position;
    auto* counter = o->AddComponent<ClickCounter>();
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener(*counter, "Count");
    return {button, counter};
  }
  void Click(Vec2 down, Vec2 up, bool sameFrame = false) {
    input->PointerDown(down);
    // With this frame the button is already held when the release arrives; without it press and
    // release are handled together in the one frame below.
    if (!sameFrame) world.Frame(1.0f / 60.0f);
    input->PointerMove(up);
    input->PointerUp(up);
    world.Frame(1.0f / 60.0f);
  }
};

TEST_F(Buttons, PressAndReleaseInsideClicksTheTopmost) {
  // back spans x 350 to 450 and front 400 to 500, so 370 hits back alone and 420 hits both.
  Click({370, 300}, {380, 310});
  EXPECT_EQ(backClicks->clicks, 1);
  Click({420, 300}, {420, 300});  // inside both: the later one is on top
  EXPECT_EQ(frontClicks->clicks, 1);
  EXPECT_EQ(backClicks->clicks, 1);
  Click({370, 300}, {370, 300}, /*sameFrame=*/true);
  EXPECT_EQ(backClicks->clicks, 2) << "a tap within one frame still clicks";
}

TEST_F(Buttons, ReleaseElsewhereOrMissDoesNotClick) {
  Click({370, 300}, {10, 10});    // dragged off
  Click({10, 10}, {370, 300});    // pressed outside, released on it
  Click({370, 300}, {420, 300});  // released on another button
  EXPECT_EQ(backClicks->clicks, 0);
  EXPECT_EQ(frontClicks->clicks, 0);
}

TEST_F(Buttons, DisabledOrLockedButtonsIgnoreThePointer) {
  front->SetEnabled(false);
  Click({420, 300}, {420, 300});
  EXPECT_EQ(frontClicks->clicks, 0);
  EXPECT_EQ(backClicks->clicks, 1) << "a disabled button does not shield the one below";

  // The group sits on the button's own object, and the count below stays at the 1 from the click
  // above.
  back->Object().AddComponent<CanvasGroup>()->interactable = false;
  Click({370, 300}, {370, 300});
  EXPECT_EQ(backClicks->clicks, 1);

  // Disabled while held: the release does nothing.
  front->SetEnabled(true);
  input->PointerDown({420, 300});
  // The press has to be handled while front is still enabled, or no held button would be there to
  // disable.
  world.Frame(1.0f / 60.0f);
  front->SetEnabled(false);
  input->PointerUp({420, 300});
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(frontClicks->clicks, 0);
}

// Scene files name components by type: every UI component must be known by its name.
TEST(UiComponents, AreRegisteredByTheirNames) {
  RegisterUiComponents();
  // Pointers are compared, so Find must return the very type object the class uses, not another
  // one with the same name.
  for (const ComponentType* type :
       {&Canvas::StaticType(), &UiRect::StaticType(), &Text::StaticType(), &Image::StaticType(),
        &RawImage::StaticType(), &CanvasGroup::StaticType(), &Button::StaticType()})
    EXPECT_EQ(ComponentType::Find(type->name), type) << type->name;
}

TEST_F(Buttons, AClickIsStillAPointerPressForTheGame) {
  input->PointerDown({370, 300});
  world.Frame(1.0f / 60.0f);
  // The press lands on back, so this shows that a button taking it does not hide it from code that
  // polls Input.
  EXPECT_TRUE(frameInput->PointerPressed());
}

}  // namespace
}  // namespace vx
