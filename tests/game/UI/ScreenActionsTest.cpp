// The small button actions (quit, scene loading, opening an address) and the
// pulsing and mirrored widgets.
#include "UiTesting.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Application.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/UI/LoadingBlock.h"
#include "game/UI/MenuSettings.h"
#include "game/UI/PlayLevel.h"
#include "game/UI/ProjectPageLink.h"
#include "game/UI/Quit.h"
#include "game/UI/SceneLoader.h"
#include "game/UI/ToText.h"
#include "game/UI/UIComponents.h"
#include "game/UI/openurl.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace VornexTemplate::UI::test {
namespace {

TEST(ScreenActionsTest, QuitFoldsTheStoreIntoItsFileAndAsksToQuit) {
  vx::testing::TempContent dir;
  const auto file = dir.Root() / "store.sqlite";
  vx::World world;
  auto& store = world.AddSubsystem<vx::Store>(file);
  auto& application = world.AddSubsystem<vx::Application>();
  store.SetInt("1Percentage", 64);
  const auto wal = std::filesystem::path(file.string() + "-wal");
  // The store's writer thread puts the record in the write-ahead log within milliseconds.
  for (int wait = 0; wait < 100 && std::filesystem::file_size(wal) == 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(std::filesystem::file_size(wal), 0u);
  Quit* quit = world.CreateObject("Quit")->AddComponent<Quit>();
  quit->click();
  EXPECT_TRUE(application.QuitRequested());
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);  // folded into the file itself
  vx::Store reopened(file);
  EXPECT_EQ(reopened.GetInt("1Percentage"), 64);
}

// Two scenes in a build list, each with a loader button, and a world on the second.
struct Scenes {
  Scenes() {
    RegisterUIComponents();
    const std::string scene = R"({"objects": [{"id": 1, "name": "NAME", "components": [{"type": "SceneLoader"}]}]})";
    for (const char* n : {"first", "second"}) {
      std::string text = scene;
      text.replace(text.find("NAME"), 4, n);
      dir.Write(std::string("scenes/") + n + ".json", text);
    }
    loader = &world.AddSubsystem<vx::SceneLoader>(
        world,
        vx::BuildList::FromText(dir.Root(), R"({"scenes": ["scenes/first.json", "scenes/second.json"]})", "build"),
        nullptr);
    loader->SetWaitForBackgroundLoads(true);
    loader->LoadNow(1);
    button = world.FindObjectByName("second")->GetComponent<SceneLoader>();
  }
  vx::testing::TempContent dir;
  vx::World world;
  vx::SceneLoader* loader = nullptr;
  SceneLoader* button = nullptr;
};

TEST(ScreenActionsTest, SceneLoaderReloadsItsOwnSceneDirectlyIgnoringTheIndex) {
  Scenes s;
  s.button->Self = true;
  s.button->LoadSceneID = 0;
  vx::Weak<vx::SceneObject> before = &s.button->Object();
  s.button->Click();
  s.world.Frame(kFrame);  // applied at the start of the next frame
  EXPECT_FALSE(before);
  EXPECT_NE(s.world.FindObjectByName("second"), nullptr);
  EXPECT_EQ(s.loader->ActiveSceneBuildIndex(), 1);
}

TEST(ScreenActionsTest, SceneLoaderLoadsTheGivenIndexInTheBackground) {
  Scenes s;
  s.button->LoadSceneID = 0;
  s.button->Click();  // between frames: as a click in the coming frame, which runs
  s.world.Frame(kFrame);
  s.world.Frame(kFrame);
  EXPECT_EQ(s.loader->ActiveSceneBuildIndex(), 1);  // still parsing
  s.world.Frame(kFrame);                            // the second frame after it
  EXPECT_EQ(s.loader->ActiveSceneBuildIndex(), 0);
  EXPECT_NE(s.world.FindObjectByName("first"), nullptr);
}

TEST(ScreenActionsTest, PlayLevelLoadsTheMenusSelectedSceneByName) {
  Scenes s;
  s.world.CreateObject("Menu")->AddComponent<MenuSettings>()->SceneName = "first";
  PlayLevel* play = s.world.CreateObject("Play")->AddComponent<PlayLevel>();
  play->click();
  s.world.Frame(kFrame);
  EXPECT_EQ(s.loader->ActiveSceneBuildIndex(), 0);
  EXPECT_NE(s.world.FindObjectByName("first"), nullptr);
  EXPECT_EQ(s.world.FindObjectByName("Menu"), nullptr);  // the menu's scene replaced
}

TEST(ScreenActionsTest, OpenurlHandsWebAddressesToTheOpenerAndRefusesOthers) {
  vx::World world;
  auto& application = world.AddSubsystem<vx::Application>();
  application.SetOpener("/nonexistent/opener");
  openurl* link = world.CreateObject("Link")->AddComponent<openurl>();
  vx::ErrorCapture errors;
  link->click();  // the default, empty address: refused by the opener, one line
  EXPECT_EQ(errors.Lines().size(), 1u);
  EXPECT_TRUE(errors.Contains("not opening \"\": an empty address"));
  link->url = "https://example.org/vornex";
  link->click();
  EXPECT_TRUE(errors.Contains("cannot run /nonexistent/opener"));  // it got as far as the opener
  link->url = "file:///etc/passwd";
  link->click();
  EXPECT_TRUE(errors.Contains("not opening \"file:///etc/passwd\""));
  EXPECT_EQ(errors.Lines().size(), 3u);
}

// The home page button opens the page the build was configured with
// (VX_PROJECT_PAGE, docs/menu.md), or is not there at all: never an address made up.
TEST(ScreenActionsTest, TheHomePageButtonOpensTheBuildsProjectPageOrIsNotShown) {
  vx::World world;
  vx::SceneObject* button = world.CreateObject("Link Button");
  openurl* link = button->AddComponent<openurl>();
  button->AddComponent<ProjectPageLink>();
  world.Frame(kFrame);
  const std::string_view page = ProjectPageLink::Address();
  EXPECT_EQ(page.find("example."), std::string_view::npos) << page;
  if (page.empty()) {
    EXPECT_FALSE(button->ActiveSelf());
  } else {
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(link->url, page);
    EXPECT_TRUE(vx::Application::IsOpenableUrl(link->url)) << link->url;
  }
}

struct Block {
  Block(vx::Color one, vx::Color two, float seconds) {
    world.AddSubsystem<vx::Tweens>();
    vx::SceneObject* o = world.CreateObject("Block");
    image = o->AddComponent<vx::Image>();
    block = o->AddComponent<LoadingBlock>();
    block->Color1 = one;
    block->Color2 = two;
    block->Times = seconds;
  }
  vx::World world;
  vx::Image* image = nullptr;
  LoadingBlock* block = nullptr;
};

TEST(ScreenActionsTest, LoadingBlockSwingsBetweenItsColoursOneLegPerPeriod) {
  const vx::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  Block b(red, blue, 0.5f);
  // From white to Color1 in the first half second, then to Color2 and back;
  // each leg begins in the frame after the last one arrived.
  std::vector<int> arrivals;
  for (int frame = 0; frame < 130; ++frame) {
    b.world.Frame(kFrame);
    // Half way through a leg: OutQuad, the default ease, is three quarters of the way.
    if (frame == 14) ExpectColor(b.image->color, {1, 0.25f, 0.25f, 1});
    if (frame == 44) ExpectColor(b.image->color, {0.25f, 0, 0.75f, 1});
    const vx::Color target = arrivals.size() % 2 == 0 ? red : blue;
    if (vx::Approximately(b.image->color, target)) arrivals.push_back(frame);
    EXPECT_LE(vx::Tweens::Of(b.world).RunningCount(), 1u);
  }
  EXPECT_EQ(arrivals, (std::vector<int>{29, 59, 89, 119}));
}

TEST(ScreenActionsTest, LoadingBlockWithEqualColoursHoldsThemWithoutPilingUpTweens) {
  const vx::Color green{0, 1, 0, 1};
  Block b(green, green, 1.0f);
  for (int frame = 0; frame < 150; ++frame) {
    b.world.Frame(kFrame);
    ASSERT_LE(vx::Tweens::Of(b.world).RunningCount(), 1u) << frame;
  }
  EXPECT_TRUE(vx::Approximately(b.image->color, green));
  EXPECT_EQ(vx::Tweens::Of(b.world).RunningCount(), 0u);
}

TEST(ScreenActionsTest, ToTextMirrorsItsSourceEveryFrame) {
  vx::World world;
  vx::Text* source = world.CreateObject("Source")->AddComponent<vx::Text>();
  vx::SceneObject* o = world.CreateObject("Mirror");
  vx::Text* mirror = o->AddComponent<vx::Text>();
  o->AddComponent<::ToText>()->follow = source;
  for (const char* text : {"50%", "51%", ""}) {
    source->text = text;
    world.Frame(kFrame);
    EXPECT_EQ(mirror->text, text);
  }
}

}  // namespace
}  // namespace VornexTemplate::UI::test
