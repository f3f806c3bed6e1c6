// The demo levels' percentage stays readable over any part of the course: its
// white text sits on a dark translucent backing, so a white road passing under
// it (Red Engine's ice-blue stretch) does not swallow it.
#include "VornexTest.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Mean of red, green and blue at (x, y), y counted from the image's top.
float Brightness(const vx::Texture& shot, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(shot.Width()) + static_cast<size_t>(x)) * 4;
  const auto& px = shot.Pixels();
  return (px[i] + px[i + 1] + px[i + 2]) / 3.0f;
}

TEST(LevelHudRunTest, ThePercentageSitsOnADarkBackingInEveryDemoLevel) {
  const fs::path root = vx::test::SourceRoot();
  ASSERT_FALSE(root.empty()) << "VX_SOURCE_DIR is not set";
  const fs::path content = root / "content";
  const fs::path dir = vx::test::FreshDir("level-hud");
  for (const char* level : {"morning-light", "paper-lanterns", "red-engine"}) {
    SCOPED_TRACE(level);
    const fs::path shot = dir / (std::string(level) + ".png");
    const vx::test::Result r =
        vx::test::RunVornex({level, "--content", content.string(), "--frames", "4", "--screenshot",
                             "3:" + shot.string(), "--report", (dir / "report.json").string()},
                            dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Drawn after frame 3 (the fourth), as asked.
    EXPECT_EQ(vx::test::ReadJson(dir / "report.json")["screenshots"],
              nlohmann::json::parse(R"([{"frame": 3, "file": ")" + shot.string() + R"(", "written": true}])"));
    const auto image = vx::Texture::Load("shot", shot);
    ASSERT_FALSE(image->IsPlaceholder());
    ASSERT_EQ(image->Width(), 1280);
    // Inside the backing, left of the text, and the open sky beside it, at the text's height.
    const float inside = Brightness(*image, 572, 44);
    const float outside = Brightness(*image, 520, 44);
    EXPECT_LT(inside, outside * 0.9f) << "inside " << inside << ", outside " << outside;
  }
  fs::remove_all(dir);
}

}  // namespace
