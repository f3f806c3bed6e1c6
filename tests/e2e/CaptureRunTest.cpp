// `vornex capture` on a scene file of its own: the captured fields change in
// place, every other byte of the file stays, a capture without its reference
// logs its line and changes nothing, and bad requests leave the file alone.
#include "VornexTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using vx::test::ReadText;
using vx::test::RunVornexCommand;

// Hand-kept layout, as a designer writes it.
const std::string kScene = R"({
  "objects": [
    {"id": 1, "name": "Camera",
     "components": [{"type": "Camera", "fields": {"clearFlags": 1, "backgroundColor": [0.2, 0.3, 0.4, 1],
                                                  "orthographic": true, "orthographicSize": 8}}]},
    {"id": 2, "name": "Look", "components": [{"type": "CameraChanger", "fields": {"Camera": 1, "Time": 2}}]},
    {"id": 3, "name": "Lamp Look", "components": [{"type": "LightChanger"}]},
    {"id": 4, "name": "Mover",
     "components": [{"type": "TransformAnimation",
                     "fields": {"Position": {"Position": [0, 5, 0], "Ease": "Linear", "Time": 1}}}]},
    {"id": 5, "name": "Twin"}, {"id": 6, "name": "Twin"},
    {"id": 7, "name": "Faller", "position": [0, 3, 0],
     "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
                    {"type": "TransformAnimation", "fields": {"Position": {"Position": [0, 3, 0]}}}]}
  ]
}
)";

class CaptureRunTest : public vx::test::VornexTest {
 protected:
  void SetUp() override {
    VornexTest::SetUp();
    if (HasFatalFailure()) return;
    scene_ = dir / "look.json";
    std::ofstream(scene_) << kScene;
  }
  vx::test::Result Capture(std::vector<std::string> args) {
    args.insert(args.begin(), scene_.string());
    return RunVornexCommand("capture", std::move(args), dir, dir / "stdout.txt");
  }
  std::string Out() const { return ReadText(dir / "stdout.txt"); }
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  fs::path scene_;
};

TEST_F(CaptureRunTest, WritesOnlyTheCapturedFieldsAfterPlayingToAFrame) {
  const auto r = Capture({"Look/CameraChanger.GetDataFromCamera", "Mover/TransformAnimation.Get", "--call",
                          "Mover/TransformAnimation.LaunchAnimation@0", "--frames", "30"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string expected = Replaced(kScene, R"("fields": {"Camera": 1, "Time": 2})",
                                  R"("fields": {"Camera": 1, "Time": 2, "clearFlags": 0, )"
                                  R"("BackgroundColor": [0.2, 0.3, 0.4, 1], "projection": 1, "CameraSize": 8})");
  // Halfway through a linear rise of 1 s; the rotation and scale channels
  // launched to their defaults, which are what the pose now is: unchanged.
  expected = Replaced(expected, R"("Position": [0, 5, 0])", R"("Position": [0, 2.5, 0])");
  EXPECT_EQ(ReadText(scene_), expected);
  EXPECT_NE(Out().find("Look/CameraChanger.clearFlags: 1 -> 0"), std::string::npos) << Out();
  EXPECT_NE(Out().find("Mover/TransformAnimation.Position.Position: [0, 5, 0] -> [0, 2.5, 0]"), std::string::npos)
      << Out();
}

TEST_F(CaptureRunTest, AMissingReferenceLogsItsLineAndTheOtherCapturesStillLand) {
  const auto r = Capture({"Lamp Look/LightChanger.GetDataFromLight", "Look/CameraChanger.GetDataFromCamera"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("未选择光照！"), std::string::npos) << r.err;
  const std::string text = ReadText(scene_);
  EXPECT_NE(text.find(R"({"type": "LightChanger"})"), std::string::npos);
  EXPECT_NE(text.find(R"("clearFlags": 0)"), std::string::npos);
}

TEST_F(CaptureRunTest, DryRunsAndBadRequestsLeaveTheFileAsItWas) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"Look/CameraChanger.GetDataFromCamera", "--dry-run"}, 0, ""},
      {{"Look/CameraChanger.GetFogData"}, 2, "has no capture \"GetFogData\""},
      {{"Look/Spiner.Get"}, 2, "unknown component type"},
      {{"Twin/TransformAnimation.Get"}, 2, "2 objects"},
      {{"Camera/CameraChanger.Get"}, 2, "has no CameraChanger"},
      {{"Nobody/CameraChanger.Get"}, 2, "no object named \"Nobody\""},
      {{"LookCameraChanger.Get"}, 2, "Object/Type.Capture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const auto r = Capture(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(scene_), kScene);
  }
  // Without --frames nothing is played: the body that would fall is captured where the scene puts it.
  const auto r = Capture({"Faller/TransformAnimation.Get"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Out().find("no field changed"), std::string::npos) << Out();
  EXPECT_EQ(ReadText(scene_), kScene);
}

// Written back as every output is: a scene reached through a symbolic link is
// not replaced (that would swap the link for a copy and leave its file stale).
TEST_F(CaptureRunTest, ASceneThatIsALinkIsNotReplaced) {
  const fs::path link = dir / "linked.json";
  fs::create_symlink(scene_, link);
  const auto r =
      RunVornexCommand("capture", {link.string(), "Look/CameraChanger.GetDataFromCamera"}, dir, dir / "stdout.txt");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write " + link.string() + ": it is a symbolic link"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(ReadText(scene_), kScene);
  // The file itself takes the change.
  EXPECT_EQ(Capture({"Look/CameraChanger.GetDataFromCamera"}).status, 0);
  EXPECT_NE(ReadText(scene_), kScene);
}

}  // namespace
