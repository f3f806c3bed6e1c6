// The demo levels on a phone held upright (720 × 1280): the camera's view
// keeps the width it has on a landscape screen, so each of the next two turns
// ahead of the line that a landscape screen shows is on the upright screen
// too, all through the opening of each level (on the plain view the course
// runs off the side of the screen just ahead); the pause button, at its place
// on that screen, pauses.
#include "VornexTest.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kWidth = 720, kHeight = 1280;
// The run starts at the script's second tap (1.9 s); the opening is its first ten seconds.
constexpr int kRunStart = 114;
constexpr int kOpeningFrames = 600;

vx::Vec3 Vec(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

class PortraitRunTest : public vx::test::VornexTest {};

TEST_F(PortraitRunTest, TheNextTwoTurnsStayOnAnUprightScreen) {
  for (const char* level : {"morning-light", "paper-lanterns", "red-engine"}) {
    SCOPED_TRACE(level);
    const int frames = kRunStart + kOpeningFrames + 600;  // and the turns after the opening
    const Json r = PlayScene(level, {"--input",  (content / "scripts" / "level-autoplay.json").string(),
                                     "--set",    "GuideTap.AutoPlay=true",
                                     "--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--frames", std::to_string(frames),
                                     "--trace",  "Line/position",
                                     "--trace",  "Main Camera/position",
                                     "--trace",  "Main Camera/rotation",
                                     "--trace",  "Main Camera/Camera.fieldOfView",
                                     "--trace",  "Main Camera/Camera.orthographic",
                                     "--field",  "Main Camera/Camera.keepWidthOfAspect"});
    ASSERT_TRUE(r["errors"].empty()) << r["errors"].dump();
    std::vector<vx::Vec3> corners;
    std::vector<int> turnFrames;
    for (const auto& e : r["events"])
      if (e["event"] == "Line/MainLine.gameEvents.OnChangeDirection") {
        turnFrames.push_back(e["frame"].get<int>());
        corners.push_back(Vec(r["trace"][e["frame"].get<int>()]["values"]["Line/position"]));
      }
    ASSERT_GE(turnFrames.size(), 4u);

    // The level's camera as the run left it at each sampled frame: each of the
    // next two turns that a landscape screen shows, the upright one shows too;
    // the plain view (its vertical field of view kept) loses some of them.
    vx::World world;
    vx::Camera* camera = world.CreateObject("Main Camera")->AddComponent<vx::Camera>();
    camera->farClipPlane = 200.0f;
    const float keepWidth = r["objects"]["Main Camera"]["fields"]["Camera.keepWidthOfAspect"].get<float>();
    const auto shows = [&](const vx::Vec3& corner, float aspect, float keep) {
      camera->aspect = aspect;
      camera->keepWidthOfAspect = keep;
      const vx::Vec3 p = camera->WorldToViewportPoint(corner);
      return p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0;
    };
    const float upright = static_cast<float>(kWidth) / kHeight, landscape = 16.0f / 9.0f;
    int sampled = 0, shownOnLandscape = 0, lostByThePlainView = 0;
    for (int f = kRunStart + 30; f < kRunStart + kOpeningFrames; f += 15) {
      const Json& v = r["trace"][f]["values"];
      if (v["Main Camera/Camera.orthographic"] == true) continue;
      camera->fieldOfView = v["Main Camera/Camera.fieldOfView"].get<float>();
      camera->GetTransform().SetPosition(Vec(v["Main Camera/position"]));
      camera->GetTransform().SetEuler(Vec(v["Main Camera/rotation"]));
      const auto next = std::upper_bound(turnFrames.begin(), turnFrames.end(), f) - turnFrames.begin();
      ASSERT_LT(next + 1, static_cast<long>(corners.size()));
      for (auto i : {next, next + 1}) {
        const vx::Vec3& corner = corners[static_cast<size_t>(i)];
        if (!shows(corner, landscape, 0.0f)) continue;
        ++shownOnLandscape;
        EXPECT_TRUE(shows(corner, upright, keepWidth))
            << "frame " << f << ": the turn at frame " << turnFrames[static_cast<size_t>(i)];
        lostByThePlainView += !shows(corner, upright, 0.0f);
      }
      ++sampled;
    }
    EXPECT_GT(shownOnLandscape, 0);
    EXPECT_GT(lostByThePlainView, 0);
    EXPECT_GT(sampled, 20);
  }
}

TEST_F(PortraitRunTest, ThePauseButtonPausesAtItsPlaceOnAnUprightScreen) {
  const fs::path shot = dir / "portrait.png";
  // The button's middle: 65 px in from the top right corner.
  const std::string pause = "200@" + std::to_string(kWidth - 65) + "," + std::to_string(kHeight - 65);
  const Json r = PlayScene("morning-light", {"--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                             "--tap", "12", "--tap", "114", "--tap", pause, "--frames", "260",
                                             "--screenshot", "259:" + shot.string(), "--field", "Pause Screen/active"});
  ASSERT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(r["objects"]["Pause Screen"]["active"], true);
  const auto image = vx::Texture::Load("shot", shot);
  ASSERT_FALSE(image->IsPlaceholder());
  EXPECT_EQ(image->Width(), kWidth);
  EXPECT_EQ(image->Height(), kHeight);
}

}  // namespace
