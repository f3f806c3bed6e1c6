/*
 * Keeping a level puts two files in one folder, a copy of the song and the scene JSON built from
 * it, and no index beside them. Listing therefore reads the folder's .json files again and takes
 * the name, record id and song out of each scene. Keeping builds first, then writes the song, then
 * the scene, so a listed scene has had its song written before it. Removing goes the other way:
 * the scene first, then the song if no level still listed plays it.
 */
#include "KeptLevels.h"

#include "SongLevel.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/scene/SceneFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

namespace vx::course {

namespace fs = std::filesystem;

namespace {

std::string StyleName(Style style) {
  for (const auto& [name, s] : StyleNames())
    if (s == style) return name;
  // A style with no row in the table takes this name, so no part of the file name is left empty.
  return "stairs";
}

std::string ThemeName(Theme theme) {
  for (const auto& [name, t] : ThemeNames())
    if (t == theme) return name;
  return "bare";
}

// The level's file: the song's copy's name and the options the player chose.
std::string SceneFileName(const fs::path& songCopy, const CourseOptions& options) {
  // A copy abc.ogg with the names stairs and bare, density 2 and seed 7 gives
  // abc-stairs-2-bare-7.json. A change to the parts or their order would keep the same level a
  // second time under a new name.
  return fmt::format("{}-{}-{}-{}-{}.json", songCopy.stem().string(), StyleName(options.style), options.density,
                     ThemeName(options.theme), options.seed);
}

// What the menu needs of a kept scene, read from its file; none for a file that is not a kept level's.
std::optional<KeptLevel> ReadKept(const fs::path& folder, const fs::path& scene) {
  std::string error;
  const std::optional<std::string> text = ReadRegularFile(scene, kMaxSceneFileBytes, &error);
  if (!text) return std::nullopt;
  // With exceptions turned off, broken JSON comes back as a discarded value, which the object test
  // below refuses.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  KeptLevel level;
  level.scene = scene;
  const std::string prefix = std::string(KeptLevels::kSceneFolder) + "/";
  for (const auto& asset : json.value("assets", nlohmann::json::array())) {
    const auto file = asset.is_object() ? asset.find("file") : asset.end();
    // The rfind from 0 tests for a leading "yours/", so yours/abc.ogg becomes abc.ogg inside the
    // folder. Other clips are ignored, and the last match stands.
    if (asset.value("kind", "") == "clip" && file != asset.end() && file->is_string() &&
        file->get<std::string>().rfind(prefix, 0) == 0)
      level.song = folder / file->get<std::string>().substr(prefix.size());
  }
  for (const auto& object : json.value("objects", nlohmann::json::array()))
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      // The name and record id lie three objects deep. An absent step reads as an empty object, so
      // the name ends empty and the scene is refused below.
      if (!component.is_object() || component.value("type", "") != "MainLine") continue;
      const nlohmann::json info = component.value("fields", nlohmann::json::object())
                                      .value("gUIObjects", nlohmann::json::object())
                                      .value("LevelInformation", nlohmann::json::object());
      level.name = info.value("LevelName", "");
      level.recordId = info.value("LevelRecordId", 0);
    }
  if (level.song.empty() || level.name.empty()) return std::nullopt;
  return level;
}

}  // namespace

KeptLevel KeptLevels::Keep(const fs::path& song, const CourseOptions& options, const Progress& progress) const {
  // Building comes before the folder is touched, so a song that makes no level leaves nothing
  // behind.
  const SongLevel built = BuildYourSongLevel(song, options, progress);
  const std::string prefix = std::string(kSceneFolder) + "/";
  // The clip must begin with the prefix: it is cut off by length, without a test.
  const fs::path songCopy = folder_ / built.options.clip.substr(prefix.size());
  const fs::path scene = folder_ / SceneFileName(songCopy, built.options);
  const auto cannot = [&](const fs::path& what, const std::string& why) {
    return SongError("{}: cannot be kept in {} ({})", {song.string(), what.string(), why});
  };
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) throw cannot(folder_, ec.message());
  // A copy already there may belong to other levels, so it is neither written again nor removed
  // when the scene fails.
  const bool songWasKept = fs::exists(songCopy, ec);
  if (!songWasKept) {
    std::string error;
    const std::optional<std::string> bytes = ReadRegularFile(song, kLargestSongBytes, &error);
    if (!bytes) throw cannot(songCopy, error);
    if (const std::string why = WriteFileAtomically(songCopy, *bytes); !why.empty()) throw cannot(songCopy, why);
  }
  if (const std::string why = WriteFileAtomically(scene, built.sceneText); !why.empty()) {
    if (!songWasKept) fs::remove(songCopy, ec);
    throw cannot(scene, why);
  }
  return {built.options.name, built.options.recordId, scene, songCopy};
}

std::vector<KeptLevel> KeptLevels::List() const {
  std::vector<KeptLevel> levels;
  std::error_code ec;
  // The error_code forms do not throw for a folder that is missing or cannot be read: the walk
  // ends and the levels found so far are returned.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json")
      if (std::optional<KeptLevel> level = ReadKept(folder_, it->path())) levels.push_back(std::move(*level));
  std::sort(levels.begin(), levels.end(), [](const KeptLevel& a, const KeptLevel& b) {
    return std::tie(a.name, a.scene) < std::tie(b.name, b.scene);
  });
  return levels;
}

void KeptLevels::Remove(const KeptLevel& level) const {
  std::error_code ec;
  // remove gives false with no error for a file that is already gone, so that does not count as a
  // failure.
  if (!fs::remove(level.scene, ec) && ec)
    throw SongError("{}: cannot be removed ({})", {level.scene.string(), ec.message()});
  // The list is read after the scene is gone. Read before, it would hold this level too, and the
  // song would seem to be still in use.
  const std::vector<KeptLevel> others = List();
  const bool songPlayed =
      std::any_of(others.begin(), others.end(), [&](const KeptLevel& o) { return o.song == level.song; });
  if (!songPlayed && !fs::remove(level.song, ec) && ec)
    throw SongError("{}: cannot be removed ({})", {level.song.string(), ec.message()});
}

}  // namespace vx::course
