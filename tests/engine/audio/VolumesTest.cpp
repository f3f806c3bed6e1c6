/*
 * Checks volume settings by carrying them through a file in a scratch folder: set on one object,
 * read back by a second, then replaced with malformed text for a third.
 */
#include "engine/audio/Volumes.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(VolumesTest, AreClampedKeptAndReadBackAndABadFileIsFullVolume) {
  const fs::path dir = fs::temp_directory_path() / ("vx-volumes-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "volume.txt";
  {
    Volumes volumes(file);
    EXPECT_FLOAT_EQ(volumes.Of(Volumes::Channel::Music), 1.0f);
    EXPECT_FALSE(fs::exists(file));  // nothing chosen, nothing written
    // 0.4 must stay last, since the reread below expects it; NaN, which no range comparison can
    // clamp, has to end as full volume.
    const struct {
      float set, music;
    } cases[] = {{0.25f, 0.25f}, {-3.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 1.0f}, {0.4f, 0.4f}};
    for (const auto& c : cases) {
      volumes.Set(Volumes::Channel::Music, c.set);
      EXPECT_FLOAT_EQ(volumes.Of(Volumes::Channel::Music), c.music) << c.set;
    }
    volumes.Set(Volumes::Channel::Effects, 0.75f);
  }
  const Volumes again(file);
  EXPECT_FLOAT_EQ(again.Of(Volumes::Channel::Music), 0.4f);
  EXPECT_FLOAT_EQ(again.Of(Volumes::Channel::Effects), 0.75f);

  // The temporary stream closes at the semicolon, so the text is written before `bad` reads it.
  // Music must come back as 1, not the readable 0.5.
  std::ofstream(file) << "0.5 loud\n";
  ErrorCapture errors;
  const Volumes bad(file);
  EXPECT_FLOAT_EQ(bad.Of(Volumes::Channel::Music), 1.0f);
  EXPECT_TRUE(errors.Contains("does not hold two volumes")) << errors.Lines().size();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vx
