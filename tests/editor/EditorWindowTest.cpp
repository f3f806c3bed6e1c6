// The editor as a level maker meets it, in a real X11 window (Xvfb) driven by
// xdotool: open a scene, click an object in the viewport to select it, rename
// it by typing, save with Ctrl+S, play and stop, quit; the file changed in that one place, the
// window drew more than a blank frame, and the editor opened again shows it. And an editor
// killed with unsaved changes: opened again, it offers them back.
#include "VornexTest.h"
#include "editor/timeline/TimelineSong.h"
#include "engine/render/Texture.h"
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <set>
#include <thread>

namespace vx::editor {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

// A camera tagged as the main one looks at a crate from ten units back: the
// editor opens seeing what the camera sees, the crate at the viewport's centre.
const std::string kScene = R"({
  "assets": [{"kind": "material", "name": "Crate", "params": {"color": [0.8, 0.35, 0.2]}}],
  "objects": [
    {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"id": 2, "name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"type": 1}}]},
    {"id": 3, "name": "Crate", "scale": [4, 4, 4],
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "Crate"}}]},
    {"id": 4, "name": "Far Crate", "position": [40, 0, 0],
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "Crate"}}]}
  ]
}
)";

// The panels' fixed layout at 1280 x 720: the viewport spans x 300..860 below the menu bar, above the console.
constexpr int kViewportCentreX = 580;
constexpr int kViewportCentreY = 300;
// The hierarchy's rows, one per object in file order, 20 pixels apart.
constexpr int kRowX = 60;
constexpr int kSunRowY = 158;
constexpr int kFarCrateRowY = 198;
// With the crate and the far crate selected, the inspector's box of the shared mesh renderer's castShadows.
constexpr int kCastShadowsX = 879;
constexpr int kCastShadowsY = 511;

// A place in the window, in its pixels.
struct Point {
  double x, y;
};

// The editor in a display of the test's own, its data folder in the test's folder.
class EditorWindowTest : public test::VornexTest {
 protected:
  void SetUp() override {
    VornexTest::SetUp();
    if (HasFatalFailure()) return;
    xdotool_ = test::Which("xdotool");
    if (test::Which("Xvfb").empty() || xdotool_.empty())
      GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
    display_ = std::make_unique<test::VirtualDisplay>(dir);
    ASSERT_FALSE(display_->Display().empty()) << test::ReadText(dir / "xvfb.err");
    env_ = {"DISPLAY=" + display_->Display(), "SDL_VIDEODRIVER=x11", "XDG_DATA_HOME=" + (dir / "data").string()};
    // SDL's X11 driver starts D-Bus, whose library keeps a buffer to the end (sanitizer builds).
    std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n";
    env_.push_back("LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp").string());
  }
  void TearDown() override {
    display_.reset();
    VornexTest::TearDown();
  }

  // Starts the editor on `scene` at 1280 x 720 and waits for its first frame: only then are the panels where
  // the clicks go (which takes seconds on a busy machine, shaders compiled on the CPU).
  std::unique_ptr<test::Child> Open(const fs::path& scene, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {VX_VORNEX_BINARY, "edit", scene.string(), "--width", "1280", "--height", "720"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto editor = std::make_unique<test::Child>(args, env_, dir / "stdout.txt", dir / "stderr.txt");
    EXPECT_TRUE(editor->Started());
    const std::string title = "^" + scene.filename().string() + " - vornex edit$";
    EXPECT_EQ(Xdo({"search", "--sync", "--name", title}), 0) << test::ReadText(dir / "stderr.txt");
    const std::string out = test::ReadText(dir / "xdo.out");
    window_ = out.substr(0, out.find('\n'));
    EXPECT_EQ(Xdo({"windowfocus", "--sync", window_}), 0) << test::ReadText(dir / "xdo.err");
    std::this_thread::sleep_for(300ms);
    return editor;
  }
  int Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), xdotool_.string());
    test::Child c(std::move(args), env_, dir / "xdo.out", dir / "xdo.err");
    return c.Wait(20s);
  }
  // Clicks the crate at the viewport's centre, then F2 and typing renames it.
  void RenameTheCrate(const std::string& name) {
    ASSERT_EQ(Xdo({"mousemove", "--window", window_, std::to_string(kViewportCentreX), std::to_string(kViewportCentreY),
                   "click", "1"}),
              0);
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(Xdo({"key", "F2"}), 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(Xdo({"type", "--delay", "30", name}), 0);
    ASSERT_EQ(Xdo({"key", "Return"}), 0);
    std::this_thread::sleep_for(300ms);
  }

  // A drag as a hand makes it: to the path's first point, `held` pressed (a
  // modifier: "ctrl", "shift"; empty for none), the button pressed, through
  // the rest of the path a step at a time, released at its end, `held` let go.
  // (The window fills the screen, so its pixels are the screen's.)
  void Drag(const std::vector<Point>& path, int button = 1, const std::string& held = "") {
    ASSERT_FALSE(path.empty());
    const auto move = [&](const Point& p) {
      ASSERT_EQ(Xdo({"mousemove", std::to_string(static_cast<int>(std::lround(p.x))),
                     std::to_string(static_cast<int>(std::lround(p.y)))}),
                0);
      std::this_thread::sleep_for(60ms);
    };
    move(path.front());
    if (!held.empty()) {
      ASSERT_EQ(Xdo({"keydown", held}), 0);
    }
    ASSERT_EQ(Xdo({"mousedown", std::to_string(button)}), 0);
    for (size_t i = 1; i < path.size(); ++i) move(path[i]);
    ASSERT_EQ(Xdo({"mouseup", std::to_string(button)}), 0);
    if (!held.empty()) {
      ASSERT_EQ(Xdo({"keyup", held}), 0);
    }
    std::this_thread::sleep_for(300ms);
  }
  // A click at `at`, with `held` pressed ("shift" adds to the selection; empty for none).
  void Click(Point at, const std::string& held = "") {
    ASSERT_EQ(Xdo({"mousemove", std::to_string(std::lround(at.x)), std::to_string(std::lround(at.y))}), 0);
    std::this_thread::sleep_for(150ms);
    if (!held.empty()) {
      ASSERT_EQ(Xdo({"keydown", held}), 0);
    }
    ASSERT_EQ(Xdo({"click", "1"}), 0);
    std::this_thread::sleep_for(250ms);
    if (!held.empty()) {
      ASSERT_EQ(Xdo({"keyup", held}), 0);
    }
    std::this_thread::sleep_for(150ms);
  }
  // Keys as xdotool names them ("ctrl+c"), one after another, each given time to land.
  void Keys(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      ASSERT_EQ(Xdo({"key", key}), 0);
      std::this_thread::sleep_for(300ms);
    }
  }
  // `steps` even steps from `from` to `to`, `from` first.
  static std::vector<Point> Line(Point from, Point to, int steps) {
    std::vector<Point> path;
    for (int i = 0; i <= steps; ++i)
      path.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    return path;
  }

  fs::path xdotool_;
  std::unique_ptr<test::VirtualDisplay> display_;
  std::vector<std::string> env_;
  std::string window_;
};

TEST_F(EditorWindowTest, ClickSelectsTypeRenamesSaveWritesAndTheSceneReopensChanged) {
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  auto editor = Open(scene, {"--report", (dir / "report.json").string(), "--screenshot", (dir / "shot.png").string()});
  ASSERT_FALSE(HasFailure());
  RenameTheCrate("Red Crate");
  // An orbit with the right button: the viewport draws the scene again each frame it moves.
  Drag(Line({kViewportCentreX, kViewportCentreY}, {kViewportCentreX + 120, kViewportCentreY}, 10), 3);
  ASSERT_EQ(Xdo({"key", "ctrl+s"}), 0);
  std::this_thread::sleep_for(500ms);
  // Play runs the scene a while; stop returns to the edited one, the file as saved.
  ASSERT_EQ(Xdo({"key", "ctrl+p"}), 0);
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(Xdo({"key", "ctrl+p"}), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(Xdo({"key", "ctrl+q"}), 0);
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");

  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["selected"], 3) << report.dump(2);
  EXPECT_EQ(report["selectedName"], "Red Crate");
  EXPECT_FALSE(report["modified"].get<bool>());
  EXPECT_GT(report["playedFrames"].get<int>(), 0);
  EXPECT_FALSE(report["playing"].get<bool>());
  EXPECT_EQ(report["title"], "crate.json - vornex edit");
  EXPECT_FALSE(report["frameTimes"]["sceneDrawn"].is_null()) << report["frameTimes"].dump();
  // The view opened as the main camera looks (along +z: yaw 0), and the drag turned it about the crate.
  EXPECT_GT(report["view"]["yaw"].get<double>(), 10.0) << report["view"].dump();
  EXPECT_EQ(report["view"]["pivot"], Json::parse("[0.0, 0.0, 0.0]")) << report["view"].dump();
  std::string expected = kScene;
  expected.replace(expected.find("\"Crate\", \"scale\""), 7, "\"Red Crate\"");
  EXPECT_EQ(test::ReadText(scene), expected);

  const auto shot = Texture::Load("shot", dir / "shot.png");
  ASSERT_EQ(shot->Width(), 1280);
  std::set<uint32_t> colours;
  const auto& px = shot->Pixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4 * 97)
    colours.insert(uint32_t{px[i]} << 16 | uint32_t{px[i + 1]} << 8 | px[i + 2]);
  EXPECT_GT(colours.size(), 20u) << "the window drew its panels and the scene, not a blank frame";

  // Opened again (no display needed: SDL's offscreen driver), the hierarchy holds the new name.
  test::Child again(
      {VX_VORNEX_BINARY, "edit", scene.string(), "--frames", "3", "--report", (dir / "again.json").string()},
      {"SDL_VIDEODRIVER=offscreen"}, dir / "again.out", dir / "again.err");
  ASSERT_EQ(again.Wait(60s), 0) << test::ReadText(dir / "again.err");
  const Json reopened = test::ReadJson(dir / "again.json");
  EXPECT_EQ(reopened["objects"], Json::parse(R"(["Main Camera", "Sun", "Red Crate", "Far Crate"])"));
  EXPECT_EQ(reopened["title"], "crate.json - vornex edit");
  EXPECT_FALSE(reopened["recoveryOffered"].get<bool>()) << "saved, then closed cleanly: no copy left";
  const fs::path recovery = dir / "data" / "vornex" / "recovery";
  EXPECT_TRUE(!fs::exists(recovery) || fs::is_empty(recovery)) << "the copy of the unsaved rename went with the save";
}

// Drags of the turn and scale handles, each one undo step, as a level maker does them: the turn handle's
// ring facing the view dragged a quarter round clockwise, then the scale handle's arrow dragged out to twice
// its length, both with Ctrl held (snapped to whole steps).
TEST_F(EditorWindowTest, TurnAndScaleHandlesDragOneStepEach) {
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  // Where the viewport lies and what it sees, from a run without input: the handles' size follows.
  test::Child probe({VX_VORNEX_BINARY, "edit", scene.string(), "--width", "1280", "--height", "720", "--frames", "3",
                     "--report", (dir / "probe.json").string()},
                    {"SDL_VIDEODRIVER=offscreen"}, dir / "probe.out", dir / "probe.err");
  ASSERT_EQ(probe.Wait(60s), 0) << test::ReadText(dir / "probe.err");
  const Json probed = test::ReadJson(dir / "probe.json");
  const Json& area = probed["viewport"];
  const double cx = area[0].get<double>() + area[2].get<double>() / 2;
  const double cy = area[1].get<double>() + area[3].get<double>() / 2;
  const double distance = probed["view"]["distance"].get<double>();
  // The handles are 0.15 of the view's distance long, here seen from straight ahead.
  const double reach = 0.15 / std::tan(probed["viewFieldOfView"].get<double>() * M_PI / 360.0) * area[3].get<double>() /
                       2 * distance / distance;

  auto editor = Open(scene, {"--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Xdo({"mousemove", std::to_string(std::lround(cx)), std::to_string(std::lround(cy)), "click", "1"}), 0);
  std::this_thread::sleep_for(400ms);
  ASSERT_EQ(Xdo({"key", "e"}), 0);
  std::this_thread::sleep_for(300ms);
  // A quarter round clockwise as seen, from up right (where no other ring, seen edge on, crosses it).
  std::vector<Point> arc;
  for (int step = 0; step <= 9; ++step) {
    const double a = M_PI / 4 + M_PI / 2 * step / 9;
    arc.push_back({cx + reach * std::sin(a), cy - reach * std::cos(a)});
  }
  Drag(arc, 1, "ctrl");
  // Turned so, the crate's own x points down the screen: its scale arrow's tip is below the centre.
  ASSERT_EQ(Xdo({"key", "r"}), 0);
  std::this_thread::sleep_for(300ms);
  Drag(Line({cx, cy + reach}, {cx, cy + 2 * reach}, 6), 1, "ctrl");
  ASSERT_EQ(Xdo({"key", "ctrl+s"}), 0);
  std::this_thread::sleep_for(400ms);
  ASSERT_EQ(Xdo({"key", "ctrl+q"}), 0);
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");

  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["selected"], 3) << report.dump(2);
  EXPECT_EQ(report["undoSteps"], 2) << "one step per drag";
  const Json crate = test::ReadJson(scene)["objects"][2];
  // A clockwise quarter turn seen along +z is -90 degrees about z, stored as 270.
  EXPECT_EQ(crate["rotation"], Json::parse("[0.0, 0.0, 270.0]")) << crate.dump();
  ASSERT_TRUE(crate["scale"].is_array()) << crate.dump();
  EXPECT_NEAR(crate["scale"][0].get<double>(), 8.0, 0.35) << crate.dump();
  EXPECT_EQ(crate["scale"][1], 4) << crate.dump();
}

// Shift + click adds to the selection and takes out of it, in the hierarchy and in the viewport; Delete
// takes the whole selection, one undo step.
TEST_F(EditorWindowTest, ShiftClicksMakeASelectionThatDeletesAsOneStep) {
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  auto editor = Open(scene, {"--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  Click({kViewportCentreX, kViewportCentreY});  // the crate
  Click({kRowX, kFarCrateRowY}, "shift");
  Click({kRowX, kSunRowY}, "shift");
  Click({kViewportCentreX, kViewportCentreY}, "shift");  // the crate again: out
  ASSERT_EQ(Xdo({"key", "Delete"}), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(Xdo({"key", "ctrl+s"}), 0);
  std::this_thread::sleep_for(400ms);
  ASSERT_EQ(Xdo({"key", "ctrl+q"}), 0);
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");
  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["objects"], Json::parse(R"(["Main Camera", "Crate"])")) << report.dump(2);
  EXPECT_EQ(report["undoSteps"], 1);
  EXPECT_EQ(report["selection"], Json::array());
}

// Two crates selected: their mesh renderers' shared box unticked on both, one step; copied and pasted, the
// copies become the selection; saved as another file, which the editor then goes on with; played and paused
// (a step is tested without a window: EditorSessionTest).
TEST_F(EditorWindowTest, SeveralEditedTogetherCopiedPastedSavedAsAndPlayPaused) {
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  auto editor = Open(scene, {"--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  Click({kViewportCentreX, kViewportCentreY});
  Click({kRowX, kFarCrateRowY}, "shift");
  Click({kCastShadowsX, kCastShadowsY});
  Keys({"ctrl+c", "ctrl+v", "ctrl+shift+s", "ctrl+a"});
  const fs::path saved = dir / "level two.json";
  ASSERT_EQ(Xdo({"type", "--delay", "20", saved.string()}), 0);
  Keys({"Return", "ctrl+p", "ctrl+shift+p", "ctrl+q"});
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");

  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["title"], "level two.json - vornex edit") << report.dump(2);
  EXPECT_EQ(report["scene"], saved.string());
  EXPECT_EQ(report["objects"], Json::parse(R"(["Main Camera", "Sun", "Crate", "Far Crate", "Crate", "Far Crate"])"));
  EXPECT_EQ(report["selection"], Json::parse("[5, 6]")) << "the copies";
  EXPECT_EQ(report["undoSteps"], 2) << "the box on both, the paste";
  EXPECT_TRUE(report["playing"].get<bool>());
  EXPECT_TRUE(report["paused"].get<bool>());
  EXPECT_EQ(test::ReadText(scene), kScene) << "the file it came from is as it was";
  const Json objects = test::ReadJson(saved)["objects"];
  for (size_t i : {2u, 3u, 4u, 5u})
    EXPECT_EQ(objects[i]["components"][0]["fields"]["castShadows"], false) << objects[i].dump();
}

// A box dragged over the viewport selects what lies in it; with shift it adds to the selection. The camera
// and the light have no box and stay out; the far crate is off to the side. Then the top view.
TEST_F(EditorWindowTest, ABoxDraggedInTheViewportSelectsWhatIsInIt) {
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  auto editor = Open(scene, {"--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Xdo({"mousemove", std::to_string(kRowX), std::to_string(kSunRowY), "click", "1"}), 0);
  std::this_thread::sleep_for(300ms);
  Drag(Line({kViewportCentreX - 150, kViewportCentreY - 150}, {kViewportCentreX + 150, kViewportCentreY + 90}, 6), 1,
       "shift");
  // The numpad's 7: seen from above, orthographic.
  ASSERT_EQ(Xdo({"key", "KP_7"}), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(Xdo({"key", "ctrl+q"}), 0);
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");
  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["selection"], Json::parse("[2, 3]")) << report.dump(2);
  EXPECT_EQ(report["view"]["pitch"], 90.0) << report["view"];
  EXPECT_TRUE(report["view"]["orthographic"].get<bool>()) << report["view"];
}

// A listener's argument typed in: the pad's event list opened, its listener opened, the shake's second
// argument Ctrl+clicked (a drag becomes a text field) and typed; saved, the file holds it, one step.
TEST_F(EditorWindowTest, AListenersArgumentIsTypedIn) {
  const fs::path scene = dir / "pad.json";
  const std::string pad = R"({
  "objects": [
    {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera"}, {"type": "CameraShake"}]},
    {"id": 2, "name": "Pad", "components": [{"type": "AnimationLauncher", "fields": {"onTriggerEnter": [
      {"target": 1, "component": "CameraShake", "operation": "ShakeFor", "args": [0.5, 2]}]}},
      {"type": "BoxCollider", "fields": {"IsTrigger": true}}]}
  ]
}
)";
  std::ofstream(scene) << pad;
  auto editor = Open(scene, {"--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  // The pad's row, then in the inspector: the event list, its listener, the second argument.
  Click({kRowX, kSunRowY});
  Click({930, 262});
  Click({930, 288});
  Click({1020, 383}, "ctrl");
  Keys({"ctrl+a"});
  ASSERT_EQ(Xdo({"type", "--delay", "30", "4.5"}), 0);
  Keys({"Return", "ctrl+s", "ctrl+q"});
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");
  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["undoSteps"], 1) << report.dump(2);
  std::string expected = pad;
  expected.replace(expected.find("[0.5, 2]"), 8, "[0.5, 4.5]");
  EXPECT_EQ(test::ReadText(scene), expected);
}

// Flying: the right button held over the view and W held flies ahead, camera and pivot together, along the
// view (which opens as the main camera looks: along +z).
TEST_F(EditorWindowTest, TheRightButtonAndWFlyTheViewAhead) {
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  auto editor = Open(scene, {"--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Xdo({"mousemove", std::to_string(kViewportCentreX), std::to_string(kViewportCentreY)}), 0);
  std::this_thread::sleep_for(150ms);
  ASSERT_EQ(Xdo({"mousedown", "3"}), 0);
  ASSERT_EQ(Xdo({"keydown", "w"}), 0);
  std::this_thread::sleep_for(600ms);
  ASSERT_EQ(Xdo({"keyup", "w"}), 0);
  ASSERT_EQ(Xdo({"mouseup", "3"}), 0);
  std::this_thread::sleep_for(300ms);
  Keys({"ctrl+q"});
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");
  const Json view = test::ReadJson(dir / "report.json")["view"];
  EXPECT_GT(view["pivot"][2].get<double>(), 1.0) << view;
  EXPECT_NEAR(view["pivot"][0].get<double>(), 0.0, 1e-3) << view;
  EXPECT_NEAR(view["yaw"].get<double>(), 0.0, 1e-3) << "the pointer stood still: no turn" << view;
  EXPECT_EQ(view["distance"], 10.0) << view;
}

// The file changed on disk by someone else while the editor holds nothing unsaved: it is picked up, as one
// undo step, and the editor is unmodified.
TEST_F(EditorWindowTest, AFileChangedOnDiskIsPickedUpWhenNothingIsUnsaved) {
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  auto editor = Open(scene, {"--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  std::string theirs = kScene;
  theirs.replace(theirs.find("Far Crate"), 9, "Their Crate");
  std::ofstream(dir / "theirs.tmp") << theirs;
  fs::rename(dir / "theirs.tmp", scene);
  // The editor looks at the file about once a second, waking at least twice a second.
  std::this_thread::sleep_for(2500ms);
  Keys({"ctrl+q"});
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");
  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["objects"], Json::parse(R"(["Main Camera", "Sun", "Crate", "Their Crate"])")) << report.dump(2);
  EXPECT_FALSE(report["modified"].get<bool>());
  EXPECT_EQ(report["undoSteps"], 1);
  EXPECT_EQ(test::ReadText(scene), theirs);
}

// An editor killed with unsaved changes leaves a copy of them in the data folder; the scene opened again
// says so and offers them, and the file on disk is as it was.
TEST_F(EditorWindowTest, ACrashLeavesTheUnsavedChangesToRecover) {
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  auto editor = Open(scene);
  ASSERT_FALSE(HasFailure());
  RenameTheCrate("Lost Crate");
  const fs::path folder = dir / "data" / "vornex" / "recovery";
  // The first unsaved change is copied at once (the window wakes at least twice a second).
  for (int wait = 0; wait < 50 && (!fs::exists(folder) || fs::is_empty(folder)); ++wait)
    std::this_thread::sleep_for(100ms);
  // The title says there are unsaved changes, and quitting asks first instead of closing.
  EXPECT_EQ(Xdo({"search", "--sync", "--name", "^crate.json \\* - vornex edit$"}), 0);
  ASSERT_EQ(Xdo({"key", "ctrl+q"}), 0);
  EXPECT_EQ(editor->Wait(2s), -1) << "closed with unsaved changes without asking";
  editor->Signal(SIGKILL);
  editor->Wait(10s);
  ASSERT_TRUE(fs::exists(folder) && !fs::is_empty(folder)) << "no recovery copy";
  const fs::path copy = fs::directory_iterator(folder)->path();
  // Copied at the first key typed; the rest of the name came within the minute, which a crash may lose.
  const std::string copied = test::ReadJson(copy)["objects"][2]["name"];
  EXPECT_TRUE(!copied.empty() && std::string("Lost Crate").starts_with(copied)) << copied;
  EXPECT_EQ(test::ReadText(scene), kScene);

  test::Child again(
      {VX_VORNEX_BINARY, "edit", scene.string(), "--frames", "3", "--report", (dir / "again.json").string()},
      {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + (dir / "data").string()}, dir / "again.out", dir / "again.err");
  ASSERT_EQ(again.Wait(60s), 0) << test::ReadText(dir / "again.err");
  const Json reopened = test::ReadJson(dir / "again.json");
  EXPECT_TRUE(reopened["recoveryOffered"].get<bool>());
  EXPECT_NE(reopened["console"].dump().find("recover or discard"), std::string::npos) << reopened["console"];
  EXPECT_EQ(reopened["title"], "crate.json - vornex edit") << "offered, not taken unasked";
  EXPECT_TRUE(fs::exists(copy)) << "closed before choosing: the copy stays for the next time";
}

// Runs of the editor with no display (SDL's offscreen driver) and no input, reading its report.
class EditorOffscreenTest : public test::VornexTest {};

// What plays shows without playing: opened on a demo level, the viewport outlines its trigger volumes and
// the line's start and headings; a camera elsewhere than the view shows as its frustum.
TEST_F(EditorOffscreenTest, TriggersTheLineAndCamerasAreDrawnOverTheScene) {
  std::string withSideCamera = kScene;
  withSideCamera.insert(withSideCamera.rfind(']'),
                        R"(, {"id": 5, "name": "Side Camera", "position": [20, 0, 0], "rotation": [0, 270, 0],
     "components": [{"type": "Camera"}]})");
  std::ofstream(dir / "cameras.json") << withSideCamera;
  // The level's trigger volumes, as its file marks them (its solid colliders are not drawn).
  const fs::path level = content / "scenes" / "triggers.json";
  int triggers = 0, solids = 0;
  const Json levelFile = test::ReadJson(level);
  for (const Json& object : levelFile["objects"])
    for (const Json& component : object.value("components", Json::array()))
      if (component["type"] == "BoxCollider" || component["type"] == "SphereCollider")
        ++(component.value("fields", Json::object()).value("IsTrigger", false) ? triggers : solids);
  ASSERT_GT(triggers, 0);
  ASSERT_GT(solids, 0);
  const struct {
    std::string scene;
    int cameras, lines, triggers;
  } cases[] = {
      {level.string(), 0, 1, triggers},
      {(dir / "cameras.json").string(), 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    test::Child editor({VX_VORNEX_BINARY, "edit", c.scene, "--content", content.string(), "--frames", "3", "--report",
                        (dir / "report.json").string()},
                       {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + (dir / "data").string()}, dir / "out.txt",
                       dir / "err.txt");
    ASSERT_EQ(editor.Wait(60s), 0) << test::ReadText(dir / "err.txt");
    const Json drawn = test::ReadJson(dir / "report.json")["overlays"];
    EXPECT_EQ(drawn["cameras"], c.cameras) << drawn;
    EXPECT_EQ(drawn["lines"], c.lines) << drawn;
    EXPECT_EQ(drawn["triggers"], c.triggers) << drawn;
  }
}

// A scene the reader refuses opens as its error in the console, over an empty stand-in, and the file is
// left as it was.
TEST_F(EditorOffscreenTest, AFileThatCannotBeReadOpensAsAnErrorAndIsNotWritten) {
  const fs::path broken = dir / "broken.json";
  const std::string text = R"({"objects": [{"id": 1, "name": "Crate", "scale": "big"}]})";
  std::ofstream(broken) << text;
  test::Child editor(
      {VX_VORNEX_BINARY, "edit", broken.string(), "--frames", "3", "--report", (dir / "report.json").string()},
      {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + (dir / "data").string()}, dir / "out.txt", dir / "err.txt");
  ASSERT_EQ(editor.Wait(60s), 0) << test::ReadText(dir / "err.txt");
  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["title"], "broken.json (not read) - vornex edit");
  EXPECT_EQ(report["objects"], Json::array());
  EXPECT_NE(report["console"].dump().find("scale"), std::string::npos) << report["console"];
  EXPECT_NE(report["console"].dump().find("nothing is written over it"), std::string::npos) << report["console"];
  EXPECT_EQ(test::ReadText(broken), text);
}

// With no scene named, the editor opens a new, empty one named after the working folder's first free
// "untitled" file, and closing it unsaved writes nothing there.
TEST_F(EditorOffscreenTest, NoSceneNamedOpensANewOneUnderAFreeNameAndWritesNothing) {
  const fs::path work = dir / "work";
  fs::create_directories(work);
  std::ofstream(work / "untitled.json") << "someone's level\n";
  test::Child editor({VX_VORNEX_BINARY, "edit", "--content", content.string(), "--frames", "3", "--report",
                      (dir / "report.json").string()},
                     {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + (dir / "data").string()}, dir / "out.txt",
                     dir / "err.txt", -1, work);
  ASSERT_EQ(editor.Wait(60s), 0) << test::ReadText(dir / "err.txt");
  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(fs::path(report["scene"].get<std::string>()), work / "untitled-2.json");
  EXPECT_EQ(report["title"], "untitled-2.json (new, not saved) - vornex edit");
  EXPECT_EQ(report["objects"], Json::array());
  EXPECT_FALSE(report["modified"].get<bool>());
  EXPECT_FALSE(fs::exists(work / "untitled-2.json"));
  EXPECT_EQ(test::ReadText(work / "untitled.json"), "someone's level\n");
}

// A course of 20,000 pieces opens, and a frame of the editor's own work (events, panels, the tree, the
// viewport's overlays; the software renderer's threads aside) costs its thread under 16 ms of CPU: the tree
// works its rows out again only when the document changes and draws only those in view.
TEST_F(EditorOffscreenTest, ATwentyThousandObjectSceneOpensAndAFrameCostsUnder16Ms) {
  Json objects = Json::array({{{"id", 1},
                               {"name", "Main Camera"},
                               {"tag", "MainCamera"},
                               {"position", {0, 20, -40}},
                               {"rotation", {20, 0, 0}},
                               {"components", {{{"type", "Camera"}}}}}});
  for (int i = 0; i < 20000; ++i)
    objects.push_back({{"id", 2 + i},
                       {"name", "Piece " + std::to_string(i)},
                       {"position", {(i % 200) * 1.5, 0, (i / 200) * 1.5}},
                       {"components", {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "Cube"}}}}}}});
  std::ofstream(dir / "course.json") << Json{{"objects", objects}}.dump(1);
  const auto started = std::chrono::steady_clock::now();
  test::Child editor({VX_VORNEX_BINARY, "edit", (dir / "course.json").string(), "--frames", "60", "--report",
                      (dir / "report.json").string()},
                     {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + (dir / "data").string()}, dir / "out.txt",
                     dir / "err.txt");
  ASSERT_EQ(editor.Wait(120s), 0) << test::ReadText(dir / "err.txt");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const Json report = test::ReadJson(dir / "report.json");
  EXPECT_EQ(report["objects"].size(), 20001u);
  const Json& frames = report["frameTimes"]["imageShown"];
  ASSERT_TRUE(frames.is_object()) << report["frameTimes"];
  EXPECT_LT(frames["ownCpuMeanMs"].get<double>(), 16.0) << frames;
  std::cout << "20,000 objects: opened and 60 frames in " << seconds << " s; own work per frame " << frames << "\n";
}

}  // namespace
}  // namespace vx::editor

namespace vx::editor {
namespace {

// The timeline on a demo level: a click on a beat's line puts the playhead
// there and plays that beat, to the next; a click between beats only moves
// the playhead; space plays from it and stops. The song's player runs on the
// silent clock where the display has no sound device.
TEST_F(EditorWindowTest, AClickOnABeatPlaysItAndSpacePlaysFromThePlayheadAndStops) {
  const fs::path scene = dir / "red-engine.json";
  fs::copy_file(content / "scenes/red-engine.json", scene);
  const std::vector<double> beats = LoadTimelineSong(test::ReadJson(scene), content).grid.Beats();
  ASSERT_GT(beats.size(), 20u);
  // Where the track lies at this size, from a run without input.
  {
    test::Child probe({VX_VORNEX_BINARY, "edit", scene.string(), "--content", content.string(), "--width", "1280",
                       "--height", "720", "--frames", "3", "--report", (dir / "probe.json").string()},
                      {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + (dir / "data").string()}, dir / "out.txt",
                      dir / "err.txt");
    ASSERT_EQ(probe.Wait(60s), 0) << test::ReadText(dir / "err.txt");
  }
  const Json probed = test::ReadJson(dir / "probe.json")["timeline"];
  const std::vector<float> track = probed["track"];
  const double from = probed["shown"][0], to = probed["shown"][1];
  const auto x = [&](double seconds) {
    return std::to_string(static_cast<int>(std::lround(track[0] + (seconds - from) / (to - from) * track[2])));
  };
  const std::string y = std::to_string(static_cast<int>(track[1] + track[3] / 2));
  const size_t beat = 8;  // the third bar's downbeat
  ASSERT_LT(beats[beat + 1], to);

  auto editor = Open(scene, {"--content", content.string(), "--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Xdo({"mousemove", "--window", window_, x(beats[beat]), y, "click", "1"}), 0);
  // The beat plays out (under a second at this tempo); the playhead follows it to the next beat.
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(Xdo({"key", "ctrl+q"}), 0);
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");
  Json shown = test::ReadJson(dir / "report.json")["timeline"];
  EXPECT_FALSE(shown["songPlaying"].get<bool>());
  EXPECT_NEAR(shown["songTime"].get<double>(), beats[beat + 1], 1e-6) << shown;
  EXPECT_NEAR(shown["playhead"].get<double>(), beats[beat + 1], 1e-6) << shown;
  EXPECT_EQ(shown["ghost"]["end"], "won") << shown["ghost"];

  // Between two beats: the playhead goes there and nothing plays; space plays from it, space again stops.
  const double between = (beats[beat + 4] + beats[beat + 5]) / 2;
  editor = Open(scene, {"--content", content.string(), "--report", (dir / "report.json").string()});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Xdo({"mousemove", "--window", window_, x(between), y, "click", "1"}), 0);
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(Xdo({"key", "space"}), 0);
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(Xdo({"key", "space"}), 0);
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(Xdo({"key", "ctrl+q"}), 0);
  ASSERT_EQ(editor->Wait(30s), 0) << test::ReadText(dir / "stderr.txt");
  shown = test::ReadJson(dir / "report.json")["timeline"];
  EXPECT_FALSE(shown["songPlaying"].get<bool>());
  const double pixel = (to - from) / track[2];
  const double stopped = shown["songTime"];
  EXPECT_GT(stopped, between + 0.5) << shown;  // it played about as long as space was down
  EXPECT_LT(stopped, between + 10) << shown;
  EXPECT_NEAR(shown["playhead"].get<double>(), stopped, pixel) << shown;
}

}  // namespace
}  // namespace vx::editor
