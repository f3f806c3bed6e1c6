// Songs as files for tests: a temporary folder per test, WAV files written
// from samples, and songs rendered from scores, whose true beat times the
// score knows.
#pragma once

#include "SongRender.h"
#include "SongScore.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::course::testing {

namespace fs = std::filesystem;

inline fs::path SourceDir() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return source ? fs::path(source) : fs::path(".");
}

// A fresh folder named after the running test, removed by the destructor.
struct TempDir {
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() /
           ("vx-course-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path path;
};

// Writes mono samples as a 16-bit WAV file.
inline void WriteWav(const fs::path& file, const std::vector<float>& samples, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(out);
}

// Renders a score to a WAV file; returns the score, which knows the true beats.
inline songs::SongScore RenderScore(const fs::path& score, const fs::path& wav) {
  songs::SongScore s = songs::ReadScore(score);
  WriteWav(wav, songs::RenderSong(s), s.sampleRate);
  return s;
}

}  // namespace vx::course::testing
