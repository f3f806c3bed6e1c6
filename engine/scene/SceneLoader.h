#pragma once

#include "engine/core/Subsystem.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/FieldOverride.h"
#include "engine/scene/SceneFile.h"

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class AssetLibrary;

// Loads scenes of the build list by name or build index, replacing the
// current scene. Requests made during a frame take effect later:
//   direct      at the start of the next frame (frame step 1);
//   background  the file is read and parsed on another thread, and the scene
//               replaces the current one at the start of the first frame,
//               from the second frame after the request on, by which the
//               parse is done. With WaitForBackgroundLoads (headless runs) it
//               is exactly that second frame, so runs repeat.
// Replacing destroys every root object and template of the old scene (their
// destroy hooks run) except those kept across loads; class-wide state is not
// touched. A scene that is refused logs one error line and the current scene
// stays as it was. A later request replaces an earlier one not yet applied.
class SceneLoader final : public Subsystem {
 public:
  SceneLoader(World& world, BuildList buildList, AssetLibrary* assets);
  ~SceneLoader() override;

  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  void LoadSceneInBackground(std::string_view name);
  void LoadSceneInBackground(int buildIndex);
  // Any scene file, as a build-list scene is loaded (direct or in the
  // background): one of the list's by its path, else one from outside it.
  void LoadFile(const std::filesystem::path& file, bool background = false);
  // Loads the active scene again: its build-list scene, or the scene file it
  // was loaded from outside the list. Nothing while no scene is active.
  void ReloadActive(bool background);

  // Replaces the current scene at once with a build-list scene or any scene
  // file (tools, the runner, tests). Throws SceneError, leaving the current
  // scene as it was. Not for use while the world ticks.
  void LoadNow(int buildIndex);
  void LoadFileNow(const std::filesystem::path& file);
  // A scene made in memory (a level built from a song), active under `name`;
  // loading it again (ReloadActive) builds it from the same parse.
  void LoadParsedNow(ParsedScene scene, std::string name);

  // -1 while no scene of the build list is active (nothing loaded yet, or a
  // scene file from outside the list).
  int ActiveSceneBuildIndex() const { return activeIndex_; }
  const std::string& ActiveSceneName() const { return activeName_; }
  bool LoadPending() const { return pending_.has_value(); }
  const BuildList& Scenes() const { return buildList_; }

  void SetOverrides(std::vector<FieldOverride> overrides) { overrides_ = std::move(overrides); }
  void SetWaitForBackgroundLoads(bool wait) { waitForBackground_ = wait; }
  // Whether work done beside the frames waits to land in a set frame (headless runs repeat).
  bool WaitsForBackgroundLoads() const { return waitForBackground_; }

  void BeginFrame(World& world) override;

 private:
  struct Pending {
    int buildIndex = -1;
    std::filesystem::path file;  // a scene file from outside the build list, when buildIndex is -1
    bool background = false;
    uint64_t requestedInFrame = 0;
    std::future<ParsedScene> parse;     // background loads only
    std::optional<ParsedScene> parsed;  // a scene made in memory, when there is no file
  };
  void Request(int buildIndex, bool background, std::string_view what);
  void RequestFile(const std::filesystem::path& file, bool background);
  void Replace(const ParsedScene& scene, int buildIndex, std::string name);

  World& world_;
  BuildList buildList_;
  AssetLibrary* assets_;
  std::vector<FieldOverride> overrides_;
  bool waitForBackground_ = false;
  std::optional<Pending> pending_;
  int activeIndex_ = -1;
  std::string activeName_;
  std::filesystem::path activeFile_;         // the active scene's file, when it is not in the build list
  std::optional<ParsedScene> activeParsed_;  // the active scene, when it was made in memory
};

}  // namespace vx
