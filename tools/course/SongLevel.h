// A song's level, from the file to the scene text: the one path that
// vornex-course writes to a file and the game builds in memory and plays.
#pragma once

#include "CourseBuilder.h"
#include "SongAnalysis.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vx::course {

struct SongLevel {
  CourseOptions options;  // as the level was built with them
  SongAnalysis analysis;
  CoursePlan plan;
  std::string sceneText;  // the level's scene file
};

// The styles and themes by the names the command lines and the menu give them.
const std::map<std::string, Style>& StyleNames();
const std::map<std::string, Theme>& ThemeNames();

// Throws SongError for a song that makes no level (SongAnalysis.h).
SongLevel BuildSongLevel(const std::filesystem::path& song, const CourseOptions& options);
SongLevel BuildSongLevel(SongAnalysis analysis, const CourseOptions& options);

// The level of a song the player chose, as the game makes it: named by the
// song's title tag, or else its file name, and naming its song by
// SongClipName. The rest of `options` as given.
SongLevel BuildYourSongLevel(const std::filesystem::path& song, CourseOptions options);

// How a level made on the player's device names its song (CourseOptions::clip):
// "yours/" and a hash of the file's bytes, with its extension, so the same song
// gives the same scene file wherever it lies and on every platform.
std::string SongClipName(std::string_view bytes, const std::string& extension);

}  // namespace vx::course
