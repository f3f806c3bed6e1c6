// A song's level, from the file to the scene text: the one path that
// vornex-course writes to a file and the game builds in memory and plays.
#pragma once

#include "CourseBuilder.h"
#include "SongAnalysis.h"

#include <cstdint>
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
// song's title tag, or else its file name, naming its song by SongClipName,
// its records by SongRecordId. The rest of `options` as given.
// `progress` as AnalyseSong's, over the whole build.
SongLevel BuildYourSongLevel(const std::filesystem::path& song, CourseOptions options, const Progress& progress = {});

// A hash of a song file's bytes: the same on every platform, so the same song
// gives the same level wherever it lies.
uint64_t SongHash(std::string_view bytes);
// How a level made on the player's device names its song (CourseOptions::clip):
// "yours/", the song's hash in hex and the file's extension in lower case.
std::string SongClipName(uint64_t songHash, const std::string& extension);
// And its records (CourseOptions::recordId): from a million on, clear of the
// shipped levels' ids, one per song.
int SongRecordId(uint64_t songHash);

}  // namespace vx::course
