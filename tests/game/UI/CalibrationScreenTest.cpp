// The settings screen's calibration, played headless: scripted taps at known
// offsets from the click track's beats, the offset shown, kept or discarded.
#include "UiTesting.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOffset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "game/UI/CalibrationScreen.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace VornexTemplate::UI::test {
namespace {

namespace fs = std::filesystem;

// At 100 BPM a beat is 36 steps; the first counted beat (after a second of
// silence and four count-in clicks) is at 3.4 s, step 204 of the click track.
constexpr int kFirstBeatStep = 204;
constexpr int kBeatSteps = 36;

// Falls back to the working directory when the variable is unset, so a run by hand finds the
// string tables only if started from the directory that holds content.
fs::path Content() {
  const char* source = std::getenv("VX_SOURCE_DIR");  // set by ctest
  return fs::path(source ? source : ".") / "content";
}

// A file that can't be opened yields an empty string rather than an error, so a comparison with
// the expected text fails plainly.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One world per run, built with its taps already scripted. Call Open or Run once after
// construction, then read the screen's state through the public pointers, which the world's
// objects back.
struct Calibration {
  explicit Calibration(const std::string& language, const std::vector<int>& tapSteps) {
    // The process id keeps test processes running side by side apart. Runs within one process
    // share the directory, so one must be destroyed before the next is built. Clearing it first
    // means no offset from an earlier process is read at the start.
    dir = fs::temp_directory_path() / ("vx-calibration-" + std::to_string(getpid()));
    fs::remove_all(dir);
    offsetFile = dir / vx::kAudioOffsetFile;
    auto script = std::make_unique<vx::ScriptedInput>();
    // The screen opens before step 0: the track's step n reads n / 60 s.
    for (const int step : tapSteps) script->Tap(vx::ScriptedInput::AtFrame(static_cast<uint64_t>(step)));
    world.AddSubsystem<vx::Input>().SetSource(std::move(script));
    world.AddSubsystem<vx::Language>(Content() / "strings", fs::path(), language);
    world.AddSubsystem<vx::AudioOffset>(offsetFile);
    world.AddSubsystem<vx::Audio>();
    // A minute of silent mono samples outlasts the 15 s run, and the source loops, so a stopped
    // preview was stopped by the screen and did not just run out.
    song = std::make_unique<vx::AudioClip>("preview", vx::ClipSamples{44100, 1, std::vector<int16_t>(44100 * 60)});
    vx::World::BuildScope build(world);
    vx::SceneObject* previewObject = world.CreateObject("Preview Song");
    preview = previewObject->AddComponent<vx::AudioSource>();
    preview->Clip = song.get();
    preview->Loop = true;
    screen = world.CreateObject("Calibration Screen");
    message = world.CreateObject("Message", screen)->AddComponent<vx::Text>();
    keepButton = world.CreateObject("Keep", screen);
    // The button is not a child of the screen, so hiding the screen leaves the calibration
    // component and its click track's object active.
    vx::SceneObject* button = world.CreateObject("Calibrate");
    calibration = button->AddComponent<CalibrationScreen>();
    calibration->Track = button->AddComponent<vx::AudioSource>();
    calibration->Screen = screen;
    calibration->Message = message;
    calibration->KeepButton = keepButton;
    calibration->Preview = preview;
  }
  // Members are destroyed in reverse order, which frees the song before the world. The scene goes
  // first here, while the clip its preview source points to still exists.
  ~Calibration() {
    world.DestroyLoadedScene();
    fs::remove_all(dir);
  }
  // Opens the screen after a step with the preview playing, as the button's click would.
  void Open() {
    screen->SetActive(false);
    preview->Play();
    // This frame runs before the screen opens and uses up the script's frame 0. TapSteps adds 1 to
    // each step to make up for it.
    world.Frame(kFrame);
    calibration->open();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // The whole click track (13.5 s) and a little more.
  void Run() {
    Open();
    Frames(60 * 15);
  }

  vx::World world;
  fs::path dir, offsetFile;
  std::unique_ptr<vx::AudioClip> song;
  vx::AudioSource* preview = nullptr;
  vx::SceneObject* screen = nullptr;
  vx::SceneObject* keepButton = nullptr;
  vx::Text* message = nullptr;
  CalibrationScreen* calibration = nullptr;
};

// Steps of taps `offset` steps off each of `count` beats (with `jitter`, one entry a tap, cycled).
std::vector<int> TapSteps(int count, int offset, std::vector<int> jitter = {0}) {
  std::vector<int> steps;
  // With offset -3 the first taps fall on 1 + 204 - 3 = 202 and then 238. The jitter list must not
  // be empty, as its size is the divisor; with eight entries, beat 8 takes the first one again.
  for (int b = 0; b < count; ++b)
    steps.push_back(1 + kFirstBeatStep + b * kBeatSteps + offset + jitter[static_cast<size_t>(b) % jitter.size()]);
  return steps;
}

TEST(CalibrationScreenTest, TapsAtKnownOffsetsGiveThatOffsetOrAreRefusedWithWhy) {
  struct Case {
    const char* name;
    std::vector<int> taps;  // steps of the click track (the Run's first step is 1)
    bool measured;
    double offsetMs;
    const char* shown;
  };
  const double step = 1000.0 / 60.0;
  // The ±225 ms of the scattered row matches the median distance from the median: the eight
  // jitters have median -0.5, the middle distances are 12.5 and 14.5, and their mean of 13.5 steps
  // is 225 ms.
  const std::vector<Case> cases = {
      {"early", TapSteps(16, -3), true, -3 * step, "Audio offset: -50.0 ms"},
      {"late", TapSteps(16, 2), true, 2 * step, "Audio offset: 33.3 ms"},
      {"none", TapSteps(16, 0), true, 0.0, "Audio offset: 0.0 ms"},
      // A stray tap and one during the count-in change nothing.
      {"late, one stray",
       [] {
         auto t = TapSteps(15, 2);
         // Step 100 lies in the count-in, which clicks from step 60 up to the first counted beat
         // at 204.
         t.insert(t.begin(), 100);
         // The last tap is at 711, so the stray one lands at 731, 14 steps before the sixteenth
         // beat at 745. A plain average including it would give (15 * 2 - 14) / 16 = 1 step, or
         // 16.7 ms, and fail the row.
         t.push_back(t.back() + 20);
         return t;
       }(),
       true, 2 * step, "Audio offset: 33.3 ms"},
      {"too few", TapSteps(5, 0), false, 0.0, "Too few taps to measure: 5 of at least 8. Try again."},
      {"no taps", {}, false, 0.0, "Too few taps to measure: 0 of at least 8. Try again."},
      {"scattered", TapSteps(16, 0, {-15, 14, -9, 16, -13, 8, 12, -16}), false, 0.0,
       "The taps were too scattered to measure (±225 ms). Try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calibration run("en", c.taps);
    run.Run();
    EXPECT_FALSE(run.calibration->Measuring);
    EXPECT_EQ(run.calibration->Measured, c.measured);
    EXPECT_EQ(run.message->text, c.shown);
    EXPECT_TRUE(run.screen->ActiveSelf()) << "the result stays up until it is left";
    EXPECT_EQ(run.keepButton->ActiveSelf(), c.measured) << "only an offset can be kept";
    EXPECT_FALSE(run.preview->IsPlaying()) << "the preview waits while the result is shown";
    if (c.measured) EXPECT_NEAR(run.calibration->OffsetMs, c.offsetMs, 1e-3);
    EXPECT_FALSE(fs::exists(run.offsetFile)) << "nothing is kept before the player keeps it";
  }
}

TEST(CalibrationScreenTest, AKeptOffsetIsTheWorldsAndReadBackADiscardedOneChangesNothing) {
  {
    // Three steps late is 3 / 60 s: 0.05 in the world's seconds, 50.0 in the file's milliseconds.
    Calibration run("en", TapSteps(16, 3));
    run.Run();
    run.calibration->keep();
    EXPECT_NEAR(vx::AudioOffset::Of(run.world).Seconds(), 0.05, 1e-6);
    EXPECT_EQ(ReadText(run.offsetFile), "50.0\n");
    EXPECT_NEAR(vx::AudioOffset(run.offsetFile).Seconds(), 0.05, 1e-9) << "read back by the next start";
    EXPECT_FALSE(run.screen->ActiveSelf());
    EXPECT_TRUE(run.preview->IsPlaying()) << "the preview plays on";
  }
  {
    // The first run's destructor has removed the directory, so a file found here could only come
    // from this run.
    Calibration run("en", TapSteps(16, 3));
    run.Run();
    run.calibration->discard();
    EXPECT_EQ(vx::AudioOffset::Of(run.world).Seconds(), 0.0);
    EXPECT_FALSE(fs::exists(run.offsetFile));
    EXPECT_FALSE(run.screen->ActiveSelf());
    EXPECT_FALSE(run.calibration->Measured);
  }
}

TEST(CalibrationScreenTest, LeavingWhileTheClicksPlayStopsThemAndKeepsNothing) {
  Calibration run("en", TapSteps(16, 0));
  run.Open();
  // Taps at 205, 241 and 277 fall within these frames and the next, at 313, does not, hence the
  // count of 3 below.
  run.Frames(300);
  ASSERT_TRUE(run.calibration->Measuring);
  EXPECT_EQ(run.message->text, "Tap along with the clicks: 3 of 16");
  run.calibration->keep();  // nothing measured yet: nothing to keep
  EXPECT_TRUE(run.calibration->Measuring);
  run.calibration->discard();
  EXPECT_FALSE(run.calibration->Measuring);
  EXPECT_FALSE(run.calibration->Track->IsPlaying());
  EXPECT_FALSE(fs::exists(run.offsetFile));
}

TEST(CalibrationScreenTest, TheScreenSpeaksThePlayersLanguage) {
  struct Case {
    const char* language;
    std::vector<int> taps;
    const char* listen;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"en", TapSteps(16, 2), "Listen to the clicks, then tap along (space, click or touch)", "Audio offset: 33.3 ms"},
      {"zh", TapSteps(16, 2), "先听咔哒声，然后跟着点击（空格、鼠标或触摸）", "音频偏移：33.3 毫秒"},
      {"zh", TapSteps(3, 0), "先听咔哒声，然后跟着点击（空格、鼠标或触摸）",
       "点击太少，无法测量：3 次，至少需要 8 次。请再试一次。"},
      {"zh", TapSteps(16, 0, {-15, 14, -9, 16, -13, 8, 12, -16}), "先听咔哒声，然后跟着点击（空格、鼠标或触摸）",
       "点击太分散，无法测量（±225 毫秒）。请再试一次。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Calibration run(c.language, c.taps);
    run.Open();
    // One frame is far short of the first tap, so the message is still the opening instruction.
    run.Frames(1);
    EXPECT_EQ(run.message->text, c.listen);
    run.Frames(60 * 15);
    EXPECT_EQ(run.message->text, c.shown);
  }
}

}  // namespace
}  // namespace VornexTemplate::UI::test
