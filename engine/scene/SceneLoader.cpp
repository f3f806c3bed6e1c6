/*
 * Turns load requests into a single pending record and applies it at the start of a later frame,
 * or loads at once through the Now methods. Requests by name, index or path end in Request or
 * RequestFile, which fill pending_ and, for a background load, start the parse. BeginFrame takes
 * the record when it is due, and each route ends in Replace, which builds the new scene before it
 * removes the old one. Replace clears activeFile_ and activeParsed_, so callers set theirs after
 * it returns, and ReloadActive reads them to find the source again.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <chrono>

namespace vx {

namespace {
// A background load parses on its own thread. The web build has no threads:
// there the parse is deferred and runs in the frame that applies the load
// (a deferred future reports "deferred", never "ready", so it is not waited for).
#if defined(__EMSCRIPTEN__)
constexpr std::launch kBackgroundParse = std::launch::deferred;
#else
// Given explicitly because the default policy lets the library defer the parse until get(), which
// would move the work into the frame.
constexpr std::launch kBackgroundParse = std::launch::async;
#endif
}  // namespace

SceneLoader::SceneLoader(World& world, BuildList buildList, AssetLibrary* assets)
    : world_(world), buildList_(std::move(buildList)), assets_(assets) {}

// A parse still running finishes before its future is dropped; std::async's future waits.
SceneLoader::~SceneLoader() = default;

void SceneLoader::LoadScene(std::string_view name) {
  const auto index = buildList_.IndexOf(name);
  if (!index) {
    LogError("cannot load scene \"{}\": it is not in the build list", name);
    return;
  }
  Request(*index, false, name);
}

void SceneLoader::LoadScene(int buildIndex) {
  Request(buildIndex, false, fmt::format("with build index {}", buildIndex));
}

void SceneLoader::LoadSceneInBackground(std::string_view name) {
  const auto index = buildList_.IndexOf(name);
  if (!index) {
    LogError("cannot load scene \"{}\": it is not in the build list", name);
    return;
  }
  Request(*index, true, name);
}

void SceneLoader::LoadSceneInBackground(int buildIndex) {
  Request(buildIndex, true, fmt::format("with build index {}", buildIndex));
}

// Sources are tried in order: build index, in-memory parse, file. Replace resets all three, so a
// source left from an earlier scene cannot be picked up.
void SceneLoader::ReloadActive(bool background) {
  if (activeIndex_ >= 0) {
    Request(activeIndex_, background, activeName_);
    return;
  }
  if (activeParsed_) {
    // No file has to be read, so this is queued as a direct load whatever `background` says. The
    // copy shares the parsed JSON with activeParsed_.
    Pending p;
    p.parsed = activeParsed_;
    p.requestedInFrame = world_.Time().frameCount;
    pending_ = std::move(p);
    return;
  }
  if (!activeFile_.empty()) RequestFile(activeFile_, background);
}

void SceneLoader::LoadFile(const std::filesystem::path& file, bool background) {
  // A listed file goes through its build index, so it becomes active under that index and not as
  // an outside file with index -1.
  if (const auto index = buildList_.IndexOfPath(file)) {
    Request(*index, background, file.string());
    return;
  }
  RequestFile(file, background);
}

void SceneLoader::RequestFile(const std::filesystem::path& file, bool background) {
  Pending p;
  p.file = file;
  p.background = background;
  p.requestedInFrame = world_.Time().frameCount;
  // The path is captured by value because the parse can outlive this call and its reference.
  if (background) p.parse = std::async(kBackgroundParse, [file] { return ParseSceneFile(file, file.string()); });
  pending_ = std::move(p);
}

void SceneLoader::Request(int buildIndex, bool background, std::string_view what) {
  // The negative test comes first, so the cast sees only values from 0 up. With 3 scenes, 0 to 2
  // pass and 3 is refused. A refused request leaves an earlier pending one in place.
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.Count()) {
    LogError("cannot load scene {}: the build list has {} scene(s)", what, buildList_.Count());
    return;
  }
  Pending p;
  p.buildIndex = buildIndex;
  p.background = background;
  p.requestedInFrame = world_.Time().frameCount;
  if (background) {
    const BuildList::Scene& scene = buildList_.At(static_cast<size_t>(buildIndex));
    p.parse =
        std::async(kBackgroundParse, [path = scene.path, label = scene.file] { return ParseSceneFile(path, label); });
  }
  pending_ = std::move(p);
}

void SceneLoader::BeginFrame(World& world) {
  if (!pending_ || &world != &world_) return;
  Pending& p = *pending_;
  if (p.background) {
    // A request made in frame 10 is applied in frame 12 at the earliest, even if its parse is done
    // sooner.
    if (world.Time().frameCount < p.requestedInFrame + 2) return;
    // Only a timeout means still parsing; ready and deferred both go on. When waiting is set, the
    // get() below blocks until the parse is done.
    if (!waitForBackground_ && p.parse.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
  }
  // Taken out before it is applied, so a request made by a hook during Replace lands in an empty
  // pending_ and is kept for a later frame.
  Pending taken = std::move(*pending_);
  pending_.reset();
  if (taken.parsed) {
    try {
      ParsedScene parsed = std::move(*taken.parsed);
      Replace(parsed, -1, activeName_);
      // Stored after Replace, which resets activeParsed_.
      activeParsed_ = std::move(parsed);
    } catch (const SceneError& e) {
      LogError("scene not loaded: {}", e.what());
    }
    return;
  }
  if (taken.buildIndex < 0) {
    try {
      // get() rethrows a SceneError from the parsing thread here, so both kinds of load report
      // through the same catch.
      const ParsedScene parsed = taken.background ? taken.parse.get() : ParseSceneFile(taken.file, taken.file.string());
      Replace(parsed, -1, taken.file.stem().string());
      activeFile_ = taken.file;
    } catch (const SceneError& e) {
      LogError("scene not loaded: {}", e.what());
    }
    return;
  }
  const BuildList::Scene& scene = buildList_.At(static_cast<size_t>(taken.buildIndex));
  try {
    const ParsedScene parsed = taken.background ? taken.parse.get() : ParseSceneFile(scene.path, scene.file);
    Replace(parsed, taken.buildIndex, scene.name);
  } catch (const SceneError& e) {
    LogError("scene not loaded: {}", e.what());
  }
}

void SceneLoader::LoadNow(int buildIndex) {
  VX_ASSERT(!world_.Ticking());
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.Count())
    throw SceneError(
        fmt::format("no scene with build index {}: the build list has {} scene(s)", buildIndex, buildList_.Count()));
  const BuildList::Scene& scene = buildList_.At(static_cast<size_t>(buildIndex));
  Replace(ParseSceneFile(scene.path, scene.file), buildIndex, scene.name);
}

void SceneLoader::LoadFileNow(const std::filesystem::path& file) {
  VX_ASSERT(!world_.Ticking());
  const auto index = buildList_.IndexOfPath(file);
  if (index) {
    LoadNow(*index);
    return;
  }
  Replace(ParseSceneFile(file, file.string()), -1, file.stem().string());
  activeFile_ = file;
}

void SceneLoader::LoadParsedNow(ParsedScene scene, std::string name) {
  VX_ASSERT(!world_.Ticking());
  Replace(scene, -1, std::move(name));
  // Replace only reads the scene, so it can be moved into activeParsed_ afterwards.
  activeParsed_ = std::move(scene);
}

void SceneLoader::Replace(const ParsedScene& scene, int buildIndex, std::string name) {
  // The old scene goes only once the new one is known to be good, so a refused
  // file leaves everything as it was. The new scene is built dormant inside
  // this scope; its creation hooks run when the scope ends, after the old
  // scene's destroy hooks.
  std::vector<Weak<SceneObject>> old;
  // Collected before the build, so the list holds nothing of the new scene.
  for (size_t i = 0; i < world_.RootCount(); ++i)
    if (!world_.Root(i).KeptAcrossLoads()) old.push_back(&world_.Root(i));
  for (size_t i = 0; i < world_.TemplateCount(); ++i)
    if (!world_.Template(i).KeptAcrossLoads()) old.push_back(&world_.Template(i));
  {
    World::BuildScope scope(world_);
    SceneBuildOptions options;
    options.assets = assets_;
    options.overrides = &overrides_;
    BuildScene(world_, scene, options);  // throws, leaving nothing of the new scene
    // Weak handles, because destroying one object may already have taken a later one in the list
    // with it.
    for (auto& weak : old)
      if (SceneObject* o = weak.Get()) world_.DestroyImmediate(*o);
  }
  // Reached only when the build succeeded; after a throw these still describe the scene that
  // stayed.
  activeIndex_ = buildIndex;
  activeName_ = std::move(name);
  activeFile_.clear();
  activeParsed_.reset();
}

}  // namespace vx
