// The editor as a level maker meets it, in a real X11 window (Xvfb) driven by
// xdotool: open a scene, click an object in the viewport to select it, rename
// it by typing, save with Ctrl+S, play and stop, quit; the file changed in that one place, the
// window drew more than a blank frame, and the editor opened again shows it.
#include "VornexTest.h"
#include "engine/render/Texture.h"
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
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

class EditorWindowTest : public test::VornexTest {};

TEST_F(EditorWindowTest, ClickSelectsTypeRenamesSaveWritesAndTheSceneReopensChanged) {
  const fs::path xdotool = test::Which("xdotool");
  if (test::Which("Xvfb").empty() || xdotool.empty())
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
  test::VirtualDisplay display(dir);
  ASSERT_FALSE(display.Display().empty()) << test::ReadText(dir / "xvfb.err");
  const fs::path scene = dir / "crate.json";
  std::ofstream(scene) << kScene;
  std::vector<std::string> env = {"DISPLAY=" + display.Display(), "SDL_VIDEODRIVER=x11"};
  // SDL's X11 driver starts D-Bus, whose library keeps a buffer to the end (sanitizer builds).
  std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n";
  env.push_back("LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp").string());
  test::Child editor({VX_VORNEX_BINARY, "edit", scene.string(), "--width", "1280", "--height", "720", "--report",
                      (dir / "report.json").string(), "--screenshot", (dir / "shot.png").string()},
                     env, dir / "stdout.txt", dir / "stderr.txt");
  ASSERT_TRUE(editor.Started());
  const auto xdo = [&](std::vector<std::string> args) {
    args.insert(args.begin(), xdotool.string());
    test::Child c(std::move(args), env, dir / "xdo.out", dir / "xdo.err");
    return c.Wait(20s);
  };
  // The title names the scene once the first frame is drawn (which takes seconds on a busy machine, shaders
  // compiled on the CPU): only then are the panels where the clicks go.
  ASSERT_EQ(xdo({"search", "--sync", "--name", "^crate.json - vornex edit$"}), 0) << test::ReadText(dir / "stderr.txt");
  const std::string out = test::ReadText(dir / "xdo.out");
  const std::string window = out.substr(0, out.find('\n'));
  ASSERT_EQ(xdo({"windowfocus", "--sync", window}), 0) << test::ReadText(dir / "xdo.err");
  std::this_thread::sleep_for(300ms);
  const std::string x = std::to_string(kViewportCentreX), y = std::to_string(kViewportCentreY);
  ASSERT_EQ(xdo({"mousemove", "--window", window, x, y, "click", "1"}), 0);
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(xdo({"key", "F2"}), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(xdo({"type", "--delay", "30", "Red Crate"}), 0);
  ASSERT_EQ(xdo({"key", "Return"}), 0);
  std::this_thread::sleep_for(300ms);
  // An orbit with the right button: the viewport draws the scene again each frame it moves. (The window
  // fills the screen, so its pixels are the screen's: moves during the grab go by screen position.)
  ASSERT_EQ(xdo({"mousedown", "3"}), 0);
  for (int step = 1; step <= 10; ++step) {
    ASSERT_EQ(xdo({"mousemove", std::to_string(kViewportCentreX + step * 12), y}), 0);
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(xdo({"mouseup", "3"}), 0);
  ASSERT_EQ(xdo({"key", "ctrl+s"}), 0);
  std::this_thread::sleep_for(500ms);
  // Play runs the scene a while; stop returns to the edited one, the file as saved.
  ASSERT_EQ(xdo({"key", "ctrl+p"}), 0);
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(xdo({"key", "ctrl+p"}), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(xdo({"key", "ctrl+q"}), 0);
  ASSERT_EQ(editor.Wait(30s), 0) << test::ReadText(dir / "stderr.txt");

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
}

}  // namespace
}  // namespace vx::editor
