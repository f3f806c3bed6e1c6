// vornex-course: builds a playable level scene from a song.
//   vornex-course content/songs/my-song.ogg > content/scenes/my-song.json
// See docs/course-builder.md.
#include "MenuEntry.h"
#include "SongLevel.h"
#include "engine/core/FileWrite.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The song as a path inside the content folder, or empty when it lies outside.
std::string PathInside(const fs::path& content, const fs::path& song) {
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist yet, which the --menu check
  // needs for a level still to be written. It also resolves links and "..", so both paths are
  // compared in the same form.
  const fs::path root = fs::weakly_canonical(content, ec);
  if (ec) return {};
  const fs::path file = fs::weakly_canonical(song, ec);
  if (ec) return {};
  auto r = root.begin();
  auto f = file.begin();
  // Compares whole path components, not characters, so content2/a.ogg does not count as lying
  // inside content.
  for (; r != root.end(); ++r, ++f)
    if (f == file.end() || *r != *f) return {};
  fs::path rest;
  // What is left after the root is the result: content/songs/a.ogg in content gives "songs/a.ogg",
  // with forward slashes on every platform. The folder itself leaves nothing, so callers treat it
  // like a path outside.
  for (; f != file.end(); ++f) rest /= *f;
  return rest.generic_string();
}

// Written as the game writes its files: no half-written level, nothing but a regular file replaced.
bool WriteFile(const fs::path& out, const std::string& text, std::string* error) {
  // An empty string means success; otherwise it is the reason, and only then is *error set.
  const std::string why = vx::WriteFileAtomically(out, text);
  if (!why.empty()) *error = out.string() + ": cannot be written (" + why + ")";
  return why.empty();
}

}  // namespace

// Settles the clip, and with --menu the record id, before the song is analysed, because both go
// into the scene. Returns 2 when the paths or the menu's files do not fit, found before that long
// work starts, and 1 when building or writing fails.
int main(int argc, char** argv) {
  CLI::App app{
      "Builds a level scene from a song: turns on its beats, jumps on its strongest onsets, scenery changes at its "
      "sections, ten diamonds, three crowns, a finish gate at its end and a guide marker at every turn, so the level "
      "plays itself with --set GuideTap.AutoPlay=true. The same song and options give the same file, byte for byte.",
      "vornex-course"};
  std::string song, clip, output, content = "content";
  vx::course::CourseOptions options;
  bool noRush = false, toMenu = false;
  app.add_option("SONG", song, "the song: OGG Vorbis, WAV, FLAC or MP3, at least 10 s long")->required();
  app.add_option("--density", options.density, "turns per bar of four beats, on average")
      ->check(CLI::Range(0.25, 4.0))
      ->capture_default_str();
  app.add_option("--seed", options.seed, "which beats turn, and the colours")->capture_default_str();
  // The transformer turns the typed name, in upper or lower case, into the enum value. default_str
  // only sets what the help shows; the value used without the option is the one CourseOptions
  // starts with.
  app.add_option("--style", options.style, "stairs: turns between +x and +z; winding: sections swap +z and -z")
      ->transform(CLI::CheckedTransformer(vx::course::StyleNames(), CLI::ignore_case))
      ->default_str("stairs");
  app.add_flag("--no-rush", noRush, "keep one speed (by default the busiest section runs a quarter faster)");
  app.add_flag("--teleport", options.teleport,
               "the middle jump ends on a course floating 8 units above, where the level goes on");
  app.add_option("--theme", options.theme,
                 "dress the level with the scenery kit: morning (a landscape), lanterns (a festival at night), "
                 "machine (an engine's inside); its pieces beside the path, its sky, fog and colours")
      ->transform(CLI::CheckedTransformer(vx::course::ThemeNames(), CLI::ignore_case));
  app.add_option("--name", options.name, "level name on the result screen")->capture_default_str();
  // The option is kept because options.recordId holds a value either way; only its count() tells
  // whether the user typed one.
  CLI::Option* recordId =
      app.add_option("--record-id", options.recordId, "record id of the level's progress records (the menu's RecordId)")
          ->capture_default_str();
  app.add_option("--content", content, "the content folder the song lies in")->capture_default_str();
  app.add_option("--clip", clip,
                 "the song as the scene names it, a path inside the content folder "
                 "(default: SONG's path inside --content)");
  CLI::Option* out =
      app.add_option("-o,--output", output, "write the level here (only when it is built) instead of standard output");
  // needs(out) makes the parser refuse --menu without -o, so the code below can rely on output
  // being given.
  app.add_flag("--menu", toMenu,
               "add the level to the build list and the menu's carousel (its model made from its course, its colour, "
               "its song; a record id no other level uses unless --record-id gives one); needs -o inside --content")
      ->needs(out);
  // The macro returns from main by itself for --help and for a bad command line, with CLI11's exit
  // code.
  CLI11_PARSE(app, argc, argv);
  options.rush = !noRush;

  // A given --clip is used as it stands; only the default is worked out from where the song lies.
  if (clip.empty()) {
    clip = PathInside(content, song);
    if (clip.empty()) {
      std::fprintf(stderr, "vornex-course: %s is not inside the content folder %s; put it there or give --clip\n",
                   song.c_str(), content.c_str());
      return 2;
    }
  }
  options.clip = clip;

  // Stays empty without --menu, and its presence later decides whether the build list and menu are
  // edited.
  std::optional<vx::course::ContentLevels> levels;
  if (toMenu) {
    if (PathInside(content, output).empty()) {
      std::fprintf(stderr, "vornex-course: --menu: the level %s is not inside the content folder %s\n", output.c_str(),
                   content.c_str());
      return 2;
    }
    try {
      levels = vx::course::ReadContentLevels(content, output);
      // The second argument holds an id only when --record-id was typed; the third passes the
      // current value in both cases. The result replaces options.recordId before the build, so the
      // scene and the menu entry carry the same id.
      options.recordId = vx::course::ChooseRecordId(
          *levels, recordId->count() ? std::optional<int>(options.recordId) : std::nullopt, options.recordId);
    } catch (const vx::course::MenuError& e) {
      std::fprintf(stderr, "vornex-course: --menu: %s\n", e.what());
      return 2;
    } catch (const nlohmann::json::exception& e) {
      std::fprintf(stderr, "vornex-course: --menu: a scene of the build list is not as a level or menu has it (%s)\n",
                   e.what());
      return 2;
    }
  }

  try {
    const vx::course::SongLevel level = vx::course::BuildSongLevel(song, options);
    const std::string& text = level.sceneText;
    if (output.empty()) {
      std::cout << text;
      // Flushed before the test, because text still in the buffer would hide a failed write, such
      // as one to a full disk.
      std::cout.flush();
      if (!std::cout) {
        std::fprintf(stderr, "vornex-course: cannot write to standard output\n");
        return 1;
      }
    } else {
      // The level first: a build list or menu naming a level that is not there would not load.
      const std::optional<vx::course::ContentEdit> edit =
          levels ? std::optional(vx::course::AddLevelToMenu(*levels, content, output, level.plan, options))
                 : std::nullopt;
      // The edited build list and menu are already complete in memory here, so an exception from
      // AddLevelToMenu leaves every file as it was.
      std::string error;
      // The || chain writes the level, then the build list, then the menu, and stops at the first
      // failure with its reason in error.
      if (!WriteFile(output, text, &error) || (edit && (!WriteFile(levels->buildFile, edit->buildText, &error) ||
                                                        !WriteFile(levels->menuFile, edit->menuText, &error)))) {
        std::fprintf(stderr, "vornex-course: %s\n", error.c_str());
        return 1;
      }
      if (edit)
        std::fprintf(stderr, "vornex-course: %s is on the menu (%s) as %s, record id %d\n", output.c_str(),
                     levels->menuFile.string().c_str(), options.name.c_str(), options.recordId);
    }
    // The summary goes to standard error, since standard output may be carrying the scene itself.
    std::fprintf(stderr, "vornex-course: %s: %.1f s at %.0f BPM, %zu turns, %zu jumps, %zu scenery changes\n",
                 song.c_str(), level.analysis.seconds, level.analysis.tempo, level.plan.turns.size(),
                 level.plan.jumps.size(), level.plan.sections.size());
  } catch (const vx::course::MenuError& e) {
    std::fprintf(stderr, "vornex-course: --menu: %s\n", e.what());
    return 1;
  } catch (const nlohmann::json::exception& e) {
    std::fprintf(stderr, "vornex-course: --menu: the menu is not as the game's has it (%s)\n", e.what());
    return 1;
  } catch (const vx::course::SongError& e) {
    // what() already names the song and the reason, so only the program's name is put in front.
    std::fprintf(stderr, "vornex-course: %s\n", e.what());
    return 1;
  }
  return 0;
}
