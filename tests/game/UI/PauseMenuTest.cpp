// The pause menu on a level built in code: a lost focus (the window in the
// background) pauses a run that is on, the song with it, and only a resume
// and its count of three beats let the line and the song go on.
#include "game/Basic/LineFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Application.h"
#include "game/UI/PauseMenu.h"

#include <gtest/gtest.h>

namespace VornexTemplate::UI::test {
namespace {

using Basic::test::LineFixture;

class PauseMenuTest : public ::testing::Test {
 protected:
  PauseMenuTest() {
    application = &f.world.AddSubsystem<vx::Application>();
    vx::SceneObject* screen = f.world.CreateObject("Pause Screen");
    pause = f.world.CreateObject("Pause")->AddComponent<PauseMenu>();
    pause->Screen = screen;
    pause->Beat = 0.25f;  // a count of 45 frames at 60 fps
    f.Frame(2);           // resting on the floor, waiting
    f.Tap();              // the run starts
    f.Frame(10);
  }
  LineFixture f;
  vx::Application* application = nullptr;
  PauseMenu* pause = nullptr;
};

TEST_F(PauseMenuTest, ALostFocusPausesARunningLineAndOnlyAResumeAndItsCountGoOn) {
  ASSERT_TRUE(f.line->start);
  vx::AudioSource* song = f.line->start_audio.Get();
  ASSERT_TRUE(song->IsPlaying());
  application->SetFocused(false);
  f.Frame();
  EXPECT_TRUE(pause->Paused);
  EXPECT_TRUE(pause->Screen->ActiveSelf());
  EXPECT_FALSE(song->IsPlaying());
  const vx::Vec3 stood = f.line->GetTransform().Position();
  const double songAt = song->Time();
  application->SetFocused(true);
  f.Tap();  // a tap on the game while paused turns nothing
  f.Frame(30);
  EXPECT_TRUE(pause->Paused) << "coming back does not resume by itself";
  EXPECT_EQ(f.line->GetTransform().Position(), stood);
  EXPECT_EQ(song->Time(), songAt);

  pause->Resume();
  f.Frame(44);
  EXPECT_TRUE(pause->CountingDown);
  EXPECT_EQ(f.line->GetTransform().Position(), stood);
  EXPECT_FALSE(song->IsPlaying());
  f.Frame(2);
  EXPECT_FALSE(pause->CountingDown);
  EXPECT_TRUE(song->IsPlaying());
  EXPECT_NE(f.line->GetTransform().Position(), stood);
  EXPECT_EQ(f.world.Time().timeScale, 1.0f);
}

TEST_F(PauseMenuTest, ALostLineIsNotPausedByALostFocus) {
  f.line->GameOver(false, true);
  application->SetFocused(false);
  f.Frame();
  EXPECT_FALSE(pause->Paused);
  EXPECT_EQ(f.world.Time().timeScale, 1.0f);
}

}  // namespace
}  // namespace VornexTemplate::UI::test
