// Resource caps: particle bursts, and images too large to decode, or files
// that are not files at all.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>

namespace vx {
namespace {

namespace fs = std::filesystem;

// Channels are clamped to 0..1, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128,
// and 0.999 gives 254.7 and so 255. Truncating would give 127 and 254.
TEST(Texture, SolidColoursRoundAndClampEachChannel) {
  const auto t = Texture::Solid("tint", {1.5f, -0.5f, 0.5f, 0.999f});
  EXPECT_EQ(t->Pixels(), (std::vector<uint8_t>{255, 0, 128, 255}));
}

TEST(ParticleSystem, ABurstPastTheCapEmitsWhatFitsWithOneErrorLine) {
  World world;
  SceneObject* o = world.CreateObject("burst");
  auto* ps = o->AddComponent<ParticleSystem>();  // plays 30 on creation
  ErrorCapture errors;
  const auto start = std::chrono::steady_clock::now();
  ps->burstCount = INT_MAX;
  ps->Play();
  // The second Play goes past the cap again, to show that neither the particle count nor the
  // number of error lines grows.
  ps->Play();
  // A generous limit that still catches a loop running through all INT_MAX requested particles.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(ps->Particles().size(), static_cast<size_t>(ParticleSystem::kMaxParticles));
  ASSERT_EQ(errors.Lines().size(), 1u) << "once per system";
  EXPECT_TRUE(errors.Contains("\"burst\"")) << errors.Lines()[0];
  ps->burstCount = -5;
  // Clears the capped burst first, so that its particles cannot keep the system playing.
  ps->Stop();
  ps->Play();
  EXPECT_FALSE(ps->IsPlaying()) << "a negative burst emits nothing";
}

struct TextureLimits : ::testing::Test {
  // Process id and test name together give each test its own directory, even when tests run in
  // parallel.
  fs::path dir = fs::temp_directory_path() / ("vx_texture_limits-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Png(const std::string& name, int w, int h) {
    const fs::path file = dir / name;
    // Four bytes per pixel, all zero. The sides are widened before multiplying, so the product is
    // not computed in int.
    EXPECT_TRUE(WritePng(file, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0)));
    return file;
  }
};

TEST_F(TextureLimits, ImagesPastTheSizeLimitsAndNonFilesGiveThePlaceholder) {
  {
    ErrorCapture errors;
    auto small = Texture::Load("small", Png("small.png", 64, 2));
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_FALSE(small->IsPlaceholder());
    EXPECT_EQ(small->Width(), 64);
  }
  const fs::path fifo = dir / "fifo.png";
  // Opening a FIFO for reading normally blocks until a writer appears, so Load must look at the
  // file type before opening it, or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<fs::path, const char*> refused[] = {
      {Png("wide.png", static_cast<int>(Texture::kMaxSide) + 1, 1), "8193 x 1 pixels is larger"},
      {Png("big.png", 4097, 4097), "4097 x 4097 pixels is larger"},
      {fifo, "not a regular file"},
  };
  for (const auto& [file, fragment] : refused) {
    ErrorCapture errors;
    auto t = Texture::Load("t", file);
    EXPECT_TRUE(t->IsPlaceholder()) << file;
    ASSERT_EQ(errors.Lines().size(), 1u) << file;
    EXPECT_TRUE(errors.Contains(fragment)) << errors.Lines()[0];
  }
}

}  // namespace
}  // namespace vx
