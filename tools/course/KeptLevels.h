// The levels built from the player's songs, kept in one folder (on the
// desktop, the data folder's songs/): for each song a copy of it, named as
// its levels name it (SongClipName, under the folder the scenes call
// "yours"), and for each level its scene file, named by the song and the
// options, so the same song and options keep one level, the same file.
#pragma once

#include "CourseBuilder.h"
#include "SongAnalysis.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vx::course {

struct KeptLevel {
  std::string name;             // the level's name (LevelInformation)
  int recordId = 0;             // its records' key prefix
  std::filesystem::path scene;  // its scene file
  std::filesystem::path song;   // the copy of its song
};

class KeptLevels {
 public:
  // How the kept levels' scenes name the folder (AssetLibrary::MapFolder it there).
  static constexpr const char* kSceneFolder = "yours";

  explicit KeptLevels(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& Folder() const { return folder_; }

  // Builds the level of the song (BuildYourSongLevel) and keeps it with a copy
  // of the song. Throws SongError for a song that makes no level, or one that
  // cannot be kept (the folder not writable); nothing is kept then.
  // `progress` as BuildYourSongLevel's.
  KeptLevel Keep(const std::filesystem::path& song, const CourseOptions& options, const Progress& progress = {}) const;
  // Every level kept, by name (then file). A file that is not a kept level's is passed over.
  std::vector<KeptLevel> List() const;
  // Removes the level, and its song when no other kept level plays it.
  // Throws SongError naming what could not be removed.
  void Remove(const KeptLevel& level) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace vx::course
