#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

struct Sample {
  bool held, pressed, released, space;
};

// Runs `frames` frames and records what the game would read in each.
std::vector<Sample> Record(std::unique_ptr<InputSource> source, int frames) {
  World world;
  Input& input = world.AddSubsystem<Input>();
  input.SetSource(std::move(source));
  std::vector<Sample> out;
  for (int i = 0; i < frames; ++i) {
    world.Frame(1.0f / 60);
    out.push_back({input.PointerHeld(), input.PointerPressed(), input.PointerReleased(), input.KeyPressed(Key::Space)});
  }
  return out;
}

TEST(ScriptedInputTest, TapsHoldsAndKeysHappenAtTheirFrames) {
  auto script = std::make_unique<ScriptedInput>();
  script->Tap(ScriptedInput::AtFrame(2), 2);
  script->Hold(ScriptedInput::AtFrame(6), ScriptedInput::AtFrame(9));
  script->Key(ScriptedInput::AtSeconds(0.2), Key::Space);  // frame 11 reaches 0.2 s
  const auto s = Record(std::move(script), 14);
  for (int f = 0; f < 14; ++f) {
    SCOPED_TRACE(f);
    const bool held = f == 2 || f == 3 || (f >= 6 && f <= 8);
    EXPECT_EQ(s[f].held, held);
    EXPECT_EQ(s[f].pressed, f == 2 || f == 6);
    EXPECT_EQ(s[f].released, f == 4 || f == 9);
    EXPECT_EQ(s[f].space, f == 11);
  }
}

// A tap of no frames is still a tap; a press due at a time is met in the frame
// whose game time reaches it exactly.
TEST(ScriptedInputTest, ATapOfNoFramesStillTapsAndTimesAreMetExactly) {
  World world;
  Input& input = world.AddSubsystem<Input>();
  auto script = std::make_unique<ScriptedInput>();
  script->Tap(ScriptedInput::AtFrame(1), 0);
  script->Key(ScriptedInput::AtSeconds(0.75), Key::Space);  // frame 2 ends at exactly 0.75 s
  input.SetSource(std::move(script));
  std::vector<bool> pressed, space;
  for (int i = 0; i < 5; ++i) {
    world.Frame(0.25f);
    pressed.push_back(input.PointerPressed());
    space.push_back(input.KeyPressed(Key::Space));
  }
  EXPECT_EQ(pressed, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(space, (std::vector<bool>{false, false, true, false, false}));
}

TEST(ScriptedInputTest, PressesGoDownAndUpWhereTheyAreGiven) {
  World world;
  Input& input = world.AddSubsystem<Input>();
  auto script = std::make_unique<ScriptedInput>();
  script->Tap(ScriptedInput::AtFrame(1), 1, Vec2{640, 360});
  script->Tap(ScriptedInput::AtFrame(4));  // no position: where the last press left it
  script->Hold(ScriptedInput::AtFrame(6), ScriptedInput::AtFrame(8), Vec2{10, 20});
  input.SetSource(std::move(script));
  std::vector<Vec2> positions;
  for (int i = 0; i < 10; ++i) {
    world.Frame(1.0f / 60);
    positions.push_back(input.PointerPosition());
  }
  const std::vector<Vec2> expected = {{0, 0},     {640, 360}, {640, 360}, {640, 360}, {640, 360},
                                      {640, 360}, {10, 20},   {10, 20},   {10, 20},   {10, 20}};
  EXPECT_EQ(positions, expected);  // frame 2 and 8: released where they went down
}

TEST(QueuedInputTest, PressAndReleaseInsideOneFrameStillCount) {
  World world;
  Input& input = world.AddSubsystem<Input>();
  auto queued = std::make_unique<QueuedInput>();
  QueuedInput& events = *queued;
  input.SetSource(std::move(queued));

  events.PointerDown({1, 2});
  events.PointerUp({1, 2});
  events.KeyDown(Key::Escape);
  events.KeyDown(Key::Escape);  // auto-repeat is not a second press
  world.Frame(1.0f / 60);
  EXPECT_TRUE(input.PointerPressed());
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_TRUE(input.KeyPressed(Key::Escape));
  EXPECT_EQ(input.Frame().keysPressed.size(), 1u);

  world.Frame(1.0f / 60);
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_FALSE(input.KeyPressed(Key::Escape));
  EXPECT_TRUE(input.KeyHeld(Key::Escape));

  // A second down without an up (another finger, a repeated event) is no new
  // press, and an up with nothing down is no release.
  events.PointerDown({1, 2});
  world.Frame(1.0f / 60);
  events.PointerDown({3, 4});
  world.Frame(1.0f / 60);
  EXPECT_FALSE(input.PointerPressed());
  EXPECT_TRUE(input.PointerHeld());
  events.PointerUp({3, 4});
  world.Frame(1.0f / 60);
  EXPECT_TRUE(input.PointerReleased());
  events.PointerUp({3, 4});
  world.Frame(1.0f / 60);
  EXPECT_FALSE(input.PointerReleased());
}

// Events brought in together by one late displayed frame count each in the
// step that contains its stamp, and a pause (time scale 0) does not hold them back.
TEST(QueuedInputTest, StampedEventsCountInTheStepThatContainsTheirMoment) {
  World world;
  Input& input = world.AddSubsystem<Input>();
  auto queued = std::make_unique<QueuedInput>();
  QueuedInput& events = *queued;
  input.SetSource(std::move(queued));
  const float step = 1.0f / 60;
  // Step k spans (k/60, (k+1)/60]; all of this arrives before step 0.
  events.PointerDown({5, 6}, 1.5 / 60);  // step 1
  events.PointerUp({5, 6}, 1.7 / 60);    // step 1 too: a press that step
  events.KeyDown(Key::Space, 3.0 / 60);  // the end of step 2 belongs to step 2
  events.KeyUp(Key::Space, 4.2 / 60);    // step 4
  events.PointerDown({7, 8}, 3.9 / 60);  // overtakes nothing: counts with the key's up, step 4
  world.SetTimeScale(0.0f);
  std::vector<std::string> seen;
  for (int k = 0; k < 6; ++k) {
    world.Frame(step);
    std::string what;
    if (input.PointerPressed()) what += "pressed ";
    if (input.PointerReleased()) what += "released ";
    if (input.KeyPressed(Key::Space)) what += "space ";
    if (input.KeyHeld(Key::Space)) what += "held ";
    seen.push_back(what);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "pressed released ", "space held ", "held ", "pressed ", ""}));
  EXPECT_EQ(events.Waiting(), 0u);
  // A pointer moving all the while keeps an event a step ahead: the queue holds that one, not the past.
  for (int k = 0; k < 100; ++k) {
    events.PointerMove({static_cast<float>(k), 0}, world.Time().unscaledTime + 1.5 * step);
    world.Frame(step);
    ASSERT_EQ(events.Waiting(), 1u);
  }
  EXPECT_EQ(input.PointerPosition(), Vec2(98, 0));
}

// Whatever a source reports, a press this frame reads as held this frame.
TEST(InputTest, PressedThisFrameIsHeldThisFrame) {
  struct PressOnly final : InputSource {
    void Poll(const FrameTime&, InputFrame& out) override {
      out.pointerPressed = true;
      out.keysPressed.push_back(Key::Space);
    }
  };
  World world;
  Input& input = world.AddSubsystem<Input>();
  input.SetSource(std::make_unique<PressOnly>());
  world.Frame(1.0f / 60);
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_TRUE(input.KeyHeld(Key::Space));
}

}  // namespace
}  // namespace vx
