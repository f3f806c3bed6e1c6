// The test course from the start platform to the wall, watched through the
// camera rig: the platform holds the line and the rig until a tap launches it,
// the rig then converges on the line, the course's camera, shake and
// projection triggers fire on the way, and following stops with the loss.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

double Distance(const Json& a, const Json& b) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) sum += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
  return std::sqrt(sum);
}

// Frames (from `from` on) in which `value` of the trace first differs from its value at `from`.
int FirstChange(const Json& trace, const std::string& key, int from) {
  const Json& start = trace[from]["values"][key];
  for (size_t i = from; i < trace.size(); ++i)
    if (trace[i]["values"][key] != start) return static_cast<int>(i);
  return -1;
}

TEST(CameraRigRunTest, FromThePlatformToTheWall) {
  const fs::path root = vx::test::SourceRoot();
  ASSERT_FALSE(root.empty()) << "VX_SOURCE_DIR is not set";
  const fs::path dir = vx::test::FreshDir("camera-rig");
  const fs::path report = dir / "report.json";
  const std::vector<std::string> args = {"course",
                                         "--content",
                                         (root / "content").string(),
                                         "--report",
                                         report.string(),
                                         "--input",
                                         (root / "content" / "scripts" / "course-lose.json").string(),
                                         "--frames",
                                         "520",
                                         "--trace",
                                         "Line/position",
                                         "--trace",
                                         "Line/MainLine.start",
                                         "--trace",
                                         "Camera Rig/position",
                                         "--trace",
                                         "Camera Rig/CameraFollower.Following",
                                         "--trace",
                                         "Camera Rig/CameraFollower.FollowSpeed",
                                         "--trace",
                                         "Main Camera/CameraShake.startShake",
                                         "--trace",
                                         "Main Camera/Camera.orthographic",
                                         "--trace",
                                         "Start Platform/LineBase.Done",
                                         "--object",
                                         "Camera Rig",
                                         "--object",
                                         "Main Camera",
                                         "--object",
                                         "Line"};
  const vx::test::Result run = vx::test::RunVornex(args, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json r = Json::parse(vx::test::ReadText(report));
  fs::remove_all(dir);
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  const Json& trace = r["trace"];
  ASSERT_EQ(trace.size(), 520u);
  const auto at = [&](int frame, const char* key) -> const Json& { return trace[frame]["values"][key]; };

  // The launching tap (frame 10): the line rides the sinking platform and is
  // let go 1.5 s later, on the floor, before it starts. (The menu's preview
  // song that the launch ends: MenuRunTest.)
  EXPECT_EQ(FirstChange(trace, "Start Platform/LineBase.Done", 0), 10);
  EXPECT_NEAR(at(9, "Line/position")[1].get<double>(), 3.01, 1e-4);
  EXPECT_NEAR(at(100, "Line/position")[1].get<double>(), 1.0, 1e-3);
  EXPECT_EQ(FirstChange(trace, "Line/MainLine.start", 0), 110);  // the next tap starts the run

  // The platform keeps the rig still; once the line is let go the rig closes in.
  // Let go in the delayed calls of frame 100; the follower ticks again from 101.
  EXPECT_EQ(FirstChange(trace, "Camera Rig/position", 0), 101);
  for (int frame = 101; frame < 110; ++frame)
    EXPECT_LT(Distance(at(frame, "Camera Rig/position"), at(frame, "Line/position")),
              Distance(at(frame - 1, "Camera Rig/position"), at(frame - 1, "Line/position")));
  // While the line runs at 12 units a second the rig trails it by a bounded lag.
  for (int frame = 200; frame < 386; ++frame)
    EXPECT_LT(Distance(at(frame, "Camera Rig/position"), at(frame, "Line/position")), 11.0) << frame;

  // The shake trigger on the third floor: one second of shaking.
  const int shakeStart = FirstChange(trace, "Main Camera/CameraShake.startShake", 0);
  EXPECT_GT(shakeStart, 210);
  EXPECT_EQ(FirstChange(trace, "Main Camera/CameraShake.startShake", shakeStart), shakeStart + 60);

  // The wall at frame 386: following stops in that frame and the follow-speed
  // tween of the last camera trigger is killed half-way.
  EXPECT_EQ(FirstChange(trace, "Camera Rig/CameraFollower.Following", 0), 386);
  EXPECT_EQ(FirstChange(trace, "Camera Rig/position", 386), -1);
  const double speed = at(386, "Camera Rig/CameraFollower.FollowSpeed").get<double>();
  EXPECT_GT(speed, 1.3);
  EXPECT_LT(speed, 2.4);
  EXPECT_EQ(FirstChange(trace, "Camera Rig/CameraFollower.FollowSpeed", 386), -1);

  // The projection trigger on the lower floor turns the camera orthographic
  // after its 2 s blend, which goes on after the loss.
  const int flip = FirstChange(trace, "Main Camera/Camera.orthographic", 0);
  EXPECT_GT(flip, 386);
  EXPECT_LT(flip, 440);

  // The rig ends turned as the second camera trigger set it, the camera the
  // trigger's distance behind the rig's pivot.
  const Json& rig = r["objects"]["Camera Rig"];
  const Json& camera = r["objects"]["Main Camera"];
  EXPECT_NEAR(rig["rotation"][0].get<double>(), 40.0, 1e-3);
  EXPECT_NEAR(rig["rotation"][1].get<double>(), 60.0, 1e-3);
  EXPECT_NEAR(Distance(rig["position"], camera["position"]), 20.0, 1e-3);
  EXPECT_NEAR(r["objects"]["Line"]["position"][0].get<double>(), 45.0, 0.05);
}

}  // namespace
