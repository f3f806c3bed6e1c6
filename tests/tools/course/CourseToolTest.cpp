// vornex-course as a level maker runs it: songs it refuses, and the same
// song and options giving the same file byte for byte.
#include "CourseTesting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace vx::course {
namespace {

namespace fs = std::filesystem;

using testing::RunCourseTool;
using testing::SourceDir;

TEST(CourseToolTest, BadSongsGiveOneClearErrorAndNoFile) {
  testing::TempDir dir;
  for (const testing::BadSong& c : testing::MakeBadSongs(dir.path)) {
    SCOPED_TRACE(c.song.filename().string());
    const fs::path out = dir.path / "level.json";
    const testing::ToolResult r =
        RunCourseTool({c.song.string(), "--clip", "songs/x.ogg", "-o", out.string()}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.song.string()), std::string::npos) << r.err;   // names the song
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // one line
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out.string() + ".part"));
    EXPECT_TRUE(r.out.empty());  // nothing half-written to standard output either
  }
  // A song outside the content folder needs to be named as the scene will name it.
  const fs::path good = SourceDir() / "content/songs/neon-steps.ogg";
  const testing::ToolResult outside = RunCourseTool({good.string(), "--content", dir.path.string()}, dir.path);
  EXPECT_EQ(outside.status, 2);
  EXPECT_NE(outside.err.find("--clip"), std::string::npos) << outside.err;
  // Bad options are refused by the parser.
  EXPECT_NE(RunCourseTool({good.string(), "--density", "9"}, dir.path).status, 0);
  EXPECT_NE(RunCourseTool({good.string(), "--style", "spiral"}, dir.path).status, 0);
}

TEST(CourseToolTest, SameSongAndOptionsGiveTheSameFileByteForByte) {
  testing::TempDir dir;
  const fs::path content = SourceDir() / "content";
  const fs::path song = content / "songs/glass-canyon.ogg";
  auto build = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {song.string(), "--content", content.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const testing::ToolResult r = RunCourseTool(args, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  const std::string a = build({"--seed", "7", "--style", "winding"});
  const std::string b = build({"--seed", "7", "--style", "winding"});
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // -o writes the same text.
  const fs::path out = dir.path / "level.json";
  build({"--seed", "7", "--style", "winding", "-o", out.string()});
  EXPECT_EQ(testing::Slurp(out), a);
  // Other options give another level.
  EXPECT_NE(build({"--seed", "8", "--style", "winding"}), a);
  EXPECT_NE(build({"--seed", "7"}), a);
  EXPECT_NE(build({"--seed", "7", "--style", "winding", "--density", "3"}), a);
  // A theme dresses the same course, the same way every time; an unknown one is refused.
  const std::string dressed = build({"--seed", "7", "--style", "winding", "--theme", "lanterns"});
  EXPECT_EQ(build({"--seed", "7", "--style", "winding", "--theme", "lanterns"}), dressed);
  EXPECT_NE(dressed, a);
  EXPECT_NE(build({"--seed", "7", "--style", "winding", "--theme", "machine"}), dressed);
  const testing::ToolResult unknown =
      RunCourseTool({song.string(), "--content", content.string(), "--theme", "desert"}, dir.path);
  EXPECT_NE(unknown.status, 0);
  EXPECT_NE(unknown.err.find("desert"), std::string::npos) << unknown.err;
  EXPECT_TRUE(unknown.out.empty());
  // --no-rush keeps one speed: no speed changers.
  const auto speedChangers = [](const std::string& text) {
    size_t n = 0;
    const nlohmann::json level = nlohmann::json::parse(text);
    for (const auto& o : level["objects"])
      for (const auto& c : o.value("components", nlohmann::json::array())) n += c["type"] == "SpeedChanger";
    return n;
  };
  EXPECT_EQ(speedChangers(a), 2u);
  EXPECT_EQ(speedChangers(build({"--seed", "7", "--style", "winding", "--no-rush"})), 0u);

  // The file names the song inside the content folder and the level's identity.
  const nlohmann::json scene = nlohmann::json::parse(a);
  bool clip = false;
  for (const auto& asset : scene["assets"]) clip |= asset.value("file", "") == "songs/glass-canyon.ogg";
  EXPECT_TRUE(clip);
  const testing::ToolResult help = RunCourseTool({"--help"}, dir.path);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--density"), std::string::npos);
  EXPECT_NE(help.out.find("--style"), std::string::npos);
  EXPECT_NE(help.out.find("--theme"), std::string::npos);
}

// Where one leg's floor meets the next at a corner, the two cover the whole
// square of the floor's width around the corner: no notch at its outer
// quarter, for the stairs' narrow floor and the winding style's wide one.
TEST(CourseToolTest, FloorsCoverEveryCornerWhole) {
  testing::TempDir dir;
  const fs::path content = SourceDir() / "content";
  for (const char* style : {"stairs", "winding"}) {
    SCOPED_TRACE(style);
    const testing::ToolResult r = RunCourseTool(
        {(content / "songs/glass-canyon.ogg").string(), "--content", content.string(), "--style", style}, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    struct Box {
      double x0, x1, z0, z1;
      bool alongX;
      // Within the file's rounding of centres and sizes to thousandths.
      bool Holds(double x, double z) const {
        constexpr double e = 0.002;
        return x >= x0 - e && x <= x1 + e && z >= z0 - e && z <= z1 + e;
      }
    };
    std::vector<Box> floors;
    const nlohmann::json level = nlohmann::json::parse(r.out);
    for (const auto& o : level["objects"]) {
      if (o.value("name", "") != "Floor") continue;
      const auto& p = o["position"];
      const auto& s = o["scale"];
      const double x = p[0], z = p[2], sx = s[0], sz = s[2];
      floors.push_back({x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2, sx > sz});
    }
    int corners = 0;
    for (size_t i = 0; i + 1 < floors.size(); ++i) {
      const Box &a = floors[i], &b = floors[i + 1];
      if (a.alongX == b.alongX) continue;
      // The corner: where the two centre lines cross; the width: across the legs.
      const double cx = a.alongX ? (b.x0 + b.x1) / 2 : (a.x0 + a.x1) / 2;
      const double cz = a.alongX ? (a.z0 + a.z1) / 2 : (b.z0 + b.z1) / 2;
      const double half = a.alongX ? (a.z1 - a.z0) / 2 : (a.x1 - a.x0) / 2;
      if (!a.Holds(cx, cz) && !b.Holds(cx, cz)) continue;  // a jump's gap, not a corner
      ++corners;
      int open = 0;
      for (double dx = -half; dx <= half + 1e-9; dx += half / 4)
        for (double dz = -half; dz <= half + 1e-9; dz += half / 4)
          open += !a.Holds(cx + dx, cz + dz) && !b.Holds(cx + dx, cz + dz);
      EXPECT_EQ(open, 0) << "corner " << corners << " at (" << cx << ", " << cz << ")";
    }
    EXPECT_GT(corners, 10);
  }
}

}  // namespace
}  // namespace vx::course
