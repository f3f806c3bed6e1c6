/*
 * Carries a song from its file to a finished level. The BuildSongLevel overload that takes an
 * analysis does the building: the analysis gives the plan, the plan gives the scene, and the scene
 * is written out as text. The other two entry points analyse the file first and end in that
 * overload. BuildYourSongLevel also fills in the name, clip and record id, and must do so before
 * the build, because the scene is written from the options.
 */
#include "SongLevel.h"

#include "engine/core/FileRead.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdint>

namespace vx::course {

const std::map<std::string, Style>& StyleNames() {
  static const std::map<std::string, Style> names = {{"stairs", Style::Stairs}, {"winding", Style::Winding}};
  return names;
}

const std::map<std::string, Theme>& ThemeNames() {
  static const std::map<std::string, Theme> names = {
      {"morning", Theme::Morning}, {"lanterns", Theme::Lanterns}, {"machine", Theme::Machine}};
  return names;
}

SongLevel BuildSongLevel(const std::filesystem::path& song, const CourseOptions& options) {
  return BuildSongLevel(AnalyseSong(song), options);
}

SongLevel BuildSongLevel(SongAnalysis analysis, const CourseOptions& options) {
  SongLevel level;
  level.options = options;
  level.analysis = std::move(analysis);
  // Reads level.analysis, not the parameter, which was moved from on the line before.
  level.plan = PlanCourse(level.analysis, options);
  level.sceneText = SceneText(LevelScene(level.plan, options));
  return level;
}

SongLevel BuildYourSongLevel(const std::filesystem::path& song, CourseOptions options, const Progress& progress) {
  // Refuses what is not a song before it is read whole; the analysis is nearly all of the work.
  SongAnalysis analysis = AnalyseSong(song, [&](double done) {
    if (progress) progress(0.9 * done);
  });
  std::string error;
  const std::optional<std::string> bytes = ReadRegularFile(song, kLargestSongBytes, &error);
  if (!bytes) throw SongError("{}: cannot be read ({})", {song.string(), error});
  const uint64_t hash = SongHash(*bytes);
  options.clip = SongClipName(hash, song.extension().string());
  options.recordId = SongRecordId(hash);
  // The title has to be read here, before the analysis is moved into the build below.
  options.name = analysis.title.empty() ? song.stem().string() : analysis.title;
  SongLevel level = BuildSongLevel(std::move(analysis), options);
  if (progress) progress(1.0);
  return level;
}

uint64_t SongHash(std::string_view bytes) {
  // FNV-1a, 64 bits: plenty to tell a player's songs apart.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    // Without the cast, a byte above 0x7F would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The remainder is taken in 64 bits before the cast, so ids run from 1,000,000 to 1,000,999,999
// and fit an int.
int SongRecordId(uint64_t songHash) { return 1'000'000 + static_cast<int>(songHash % 1'000'000'000); }

std::string SongClipName(uint64_t hash, const std::string& extension) {
  std::string ext;
  for (const char c : extension) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The hash is padded to 16 digits and the extension brings its own dot: hash 0xab with ".OGG"
  // gives "yours/00000000000000ab.ogg".
  return fmt::format("yours/{:016x}{}", hash, ext);
}

}  // namespace vx::course
