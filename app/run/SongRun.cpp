/*
 * Turns a song file into a playable level in two ways: built in memory as a run's scene, or kept
 * in the data folder and handed on as a scene file. The menu's callbacks list, build and remove
 * kept levels, while the command-line options fill a SongChoice that either way can read. Kept
 * levels share no object, only the folder on disk, which each operation opens anew. A builder's
 * SongError becomes a RunError with status 1 for the commands; the menu's callbacks return it as
 * an outcome or log it.
 */
#include "app/run/SongRun.h"

#include "KeptLevels.h"
#include "SongLevel.h"
#include "app/run/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/ui/Language.h"
#include "game/UI/KeptSongLevels.h"

#include <CLI/CLI.hpp>

#include <future>
#include <memory>

namespace vx::app {

namespace {

// Builds the song's level and makes it the world's scene; a song that makes
// none is refused with the builder's reason in the player's language.
void LoadSongLevel(World& world, const std::filesystem::path& song, const course::CourseOptions& options) {
  course::SongLevel level;
  try {
    level = course::BuildYourSongLevel(song, options);
  } catch (const course::SongError& e) {
    throw RunError(1, Language::Of(world).FormatList(e.reason, e.values));
  }
  // The level names its song by a hash of it; that name reads the file the player gave.
  world.Require<AssetLibrary>().MapFile(level.options.clip, song);
  // The clip is mapped before this, so its name already resolves when the scene loads. Parsing
  // sits inside the try too, so a SceneError from either step ends the run with status 1.
  try {
    world.Require<SceneLoader>().LoadParsedNow(ParseSceneText(level.sceneText, song.string() + " (its level)"),
                                               level.options.name);
  } catch (const SceneError& e) {
    throw RunError(1, e.what());
  }
}

// The kept level's song as its scene names it.
std::string SongFileOf(const course::KeptLevel& kept) {
  return std::string(course::KeptLevels::kSceneFolder) + "/" + kept.song.filename().string();
}

}  // namespace

std::filesystem::path KeptSongsFolder() { return Store::DataFolder() / "songs"; }

void ShowKeptLevelsInTheMenu() {
  using Entry = VornexTemplate::UI::KeptSongLevels::Level;
  VornexTemplate::UI::KeptSongLevels::Kept = [](World& world) {
    std::vector<Entry> levels;
    const Store* store = world.Get<Store>();
    std::error_code ec;
    // Compares the files themselves, so another spelling of the same path still matches. With `ec`
    // a failed comparison gives false instead of throwing, and the menu then gets an empty list.
    if (!store || !std::filesystem::equivalent(store->File(), Store::DefaultPath(), ec)) return levels;
    for (const course::KeptLevel& kept : course::KeptLevels(KeptSongsFolder()).List())
      levels.push_back({kept.name, kept.scene.string(), kept.recordId, SongFileOf(kept)});
    return levels;
  };
  using Building = VornexTemplate::UI::KeptSongLevels::Building;
  VornexTemplate::UI::KeptSongLevels::Build = [](World&, const std::string& song,
                                                 const VornexTemplate::UI::KeptSongLevels::Choice& choice) {
    // The task copies `song` and `options`, because the caller's references may be gone while it
    // still runs. It writes `progress` from its own thread.
    auto building = std::make_shared<Building>();
    course::CourseOptions options;
    options.density = choice.density;
    // An unknown name is no error: the option keeps the value CourseOptions starts with.
    if (const auto style = course::StyleNames().find(choice.style); style != course::StyleNames().end())
      options.style = style->second;
    if (const auto theme = course::ThemeNames().find(choice.theme); theme != course::ThemeNames().end())
      options.theme = theme->second;
    // The future is the building's own, and its end waits for the task: the task may hold the building by address.
    building->outcome = std::async(std::launch::async, [job = building.get(), song, options]() -> Building::Outcome {
      try {
        const course::KeptLevel kept =
            course::KeptLevels(KeptSongsFolder()).Keep(song, options, [job](double done) { job->progress = done; });
        return {Entry{kept.name, kept.scene.string(), kept.recordId, SongFileOf(kept)}, {}, {}};
      } catch (const course::SongError& e) {
        // The reason goes back untranslated, with no entry beside it. Any other exception is
        // stored in the future and thrown again by its get().
        return {std::nullopt, e.reason, e.values};
      }
    });
    return building;
  };
  VornexTemplate::UI::KeptSongLevels::Forget = [](World&, const std::string& sceneFile) {
    const course::KeptLevels kept(KeptSongsFolder());
    // Matches on the scene path that the list handed to the menu. A removal that fails is logged
    // and the loop goes on.
    for (const course::KeptLevel& level : kept.List())
      if (level.scene == sceneFile) try {
          kept.Remove(level);
        } catch (const course::SongError& e) {
          LogError("{}", e.what());
        }
  };
}

CLI::Option* AddSongChoice(CLI::App& command, SongChoice& choice, const char* songHelp) {
  CLI::Option* song = command.add_option("--song", choice.song, songHelp);
  // default_str changes just the help text; without the flag, the style is whatever `choice`
  // already holds. needs(song) refuses the flag when --song is absent.
  command.add_option("--style", choice.course.style, "The song's level: stairs or winding")
      ->transform(CLI::CheckedTransformer(course::StyleNames(), CLI::ignore_case))
      ->default_str("stairs")
      ->needs(song);
  command.add_option("--density", choice.course.density, "The song's level: turns per bar of four beats, 0.25 to 4")
      ->check(CLI::Range(0.25, 4.0))
      ->capture_default_str()
      ->needs(song);
  command.add_option("--theme", choice.course.theme, "The song's level: morning, lanterns or machine (default: bare)")
      ->transform(CLI::CheckedTransformer(course::ThemeNames(), CLI::ignore_case))
      ->needs(song);
  // A command without these options gives null and skips the exclusion. Where it has them, they
  // must be added before this call, or the song could be given alongside them.
  if (CLI::Option* scene = command.get_option_no_throw("scene")) song->excludes(scene);
  if (CLI::Option* replay = command.get_option_no_throw("--replay")) song->excludes(replay);
  return song;
}

void AddSongOptions(CLI::App& run, RunOptions& options) {
  // The options write into `choice` during parsing, after this function has returned, so the
  // callbacks share its ownership. `options` is held by reference and must outlive both the parse
  // and the run.
  auto choice = std::make_shared<SongChoice>();
  const CLI::Option* seed = run.get_option("--seed");
  AddSongChoice(run, *choice,
                "Build the level of this song in memory, as the menu does, and play it (OGG, WAV, FLAC or MP3)")
      ->each([&options, choice, seed](const std::string&) {
        options.loadScene = [&options, choice, seed](World& world) {
          // Read when the scene loads, so flags that follow --song on the command line count too.
          // Counting the flag tells an explicit `--seed 0` from no seed, since options.seed is 0
          // in both cases.
          course::CourseOptions course = choice->course;
          // The run's seed picks the level's turns too when it is given; else the builder's own default.
          if (seed->count() > 0) course.seed = options.seed;
          LoadSongLevel(world, choice->song, course);
        };
      });
}

std::filesystem::path KeepSongLevel(const SongChoice& choice, const std::filesystem::path& content) {
  try {
    return course::KeptLevels(KeptSongsFolder()).Keep(choice.song, choice.course).scene;
  } catch (const course::SongError& e) {
    // There is no world to ask for its language here, so one is made from the content's strings.
    const Language language(content / "strings", Store::DataFolder() / "language.txt", Language::SystemLocale());
    throw RunError(1, language.FormatList(e.reason, e.values));
  }
}

}  // namespace vx::app
