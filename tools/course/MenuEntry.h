// Putting a level the builder made into the game: its scene into the build
// list and a level into the menu's carousel, with a model made from its own
// course, its opening colour, its song as the preview and a record id no
// other level of the content uses. Only the texts are made here; the caller
// writes them, after the level itself.
#pragma once

#include "CourseBuilder.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace vx::course {

// The content cannot take the level: no menu, a record id taken, a file that does not read.
class MenuError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the content holds that the new level must fit in with.
struct ContentLevels {
  std::filesystem::path buildFile;     // content/build.json
  std::filesystem::path menuFile;      // the first scene of the build list with a MenuSettings
  std::map<int, std::string> usedIds;  // record id -> the scene using it (the level's own scene left out)
  std::optional<int> ownId;  // the record id the level had when made before (its menu entry's, or its scene's)
};

// Reads the build list and its scenes. `scene` is the level's scene file, a
// path inside the content folder: what it (and the menu's entry for it)
// already use is free to take again.
ContentLevels ReadContentLevels(const std::filesystem::path& content, const std::filesystem::path& scene);

// The record id the level takes: `wanted` when given and free (else a
// MenuError naming the level that has it); else the one it had, so that a
// level made again keeps its player's records; else the smallest free one
// from `from` on.
int ChooseRecordId(const ContentLevels& levels, std::optional<int> wanted, int from);

struct ContentEdit {
  std::string buildText;  // the build list with the level's scene (unchanged when it had it)
  std::string menuText;   // the menu with the level on its carousel (its old entry replaced)
};

// The build list and menu with the level added. `options` are those the
// level was built with (its name, record id, song and looks).
ContentEdit AddLevelToMenu(const ContentLevels& levels, const std::filesystem::path& content,
                           const std::filesystem::path& scene, const CoursePlan& plan, const CourseOptions& options);

}  // namespace vx::course
