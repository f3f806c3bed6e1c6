#include "SongLevel.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>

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
  level.plan = PlanCourse(level.analysis, options);
  level.sceneText = SceneText(LevelScene(level.plan, options));
  return level;
}

SongLevel BuildYourSongLevel(const std::filesystem::path& song, CourseOptions options) {
  SongAnalysis analysis = AnalyseSong(song);  // refuses what is not a song before it is read whole
  std::ifstream in(song, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in || !bytes) throw SongError("{}: cannot be read", {song.string()});
  options.clip = SongClipName(bytes.view(), song.extension().string());
  options.name = analysis.title.empty() ? song.stem().string() : analysis.title;
  return BuildSongLevel(std::move(analysis), options);
}

std::string SongClipName(std::string_view bytes, const std::string& extension) {
  // FNV-1a, 64 bits: the same on every platform, and plenty to tell a player's songs apart.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  std::string ext;
  for (const char c : extension) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return fmt::format("yours/{:016x}{}", hash, ext);
}

}  // namespace vx::course
