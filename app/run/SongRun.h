// A level built from the player's song: `vornex run --song FILE` builds it in
// memory, as the menu does, and plays it like any scene; `vornex play --song
// FILE` keeps it in the data folder and plays it in the window
// (docs/your-song.md). The options are the builder's: --style, --density,
// --theme, --seed.
#pragma once

#include "CourseBuilder.h"

#include <filesystem>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace vx::app {

struct RunOptions;

// Where the levels built from the player's songs are kept: the data folder's songs/.
std::filesystem::path KeptSongsFolder();

struct SongChoice {
  std::filesystem::path song;  // empty: none given
  course::CourseOptions course;
};

// Lets the menu show the levels kept in KeptSongsFolder(), in a world that
// keeps the player's own records (Store::DefaultPath(): the window's), and
// remove them; runs with a store of their own show the shipped levels alone.
void ShowKeptLevelsInTheMenu();

// Adds --song and the level's --style, --density and --theme to a command; returns --song.
CLI::Option* AddSongChoice(CLI::App& command, SongChoice& choice, const char* songHelp);

// Adds --song and its options to the run subcommand (AddRunCommand's addSceneSources).
void AddSongOptions(CLI::App& run, RunOptions& options);

// Builds the song's level and keeps it in KeptSongsFolder(); returns its scene
// file. Throws RunError(1) with the builder's reason in the player's language
// (the language the window would show: its kept choice, else the system's).
std::filesystem::path KeepSongLevel(const SongChoice& choice, const std::filesystem::path& content);

}  // namespace vx::app
