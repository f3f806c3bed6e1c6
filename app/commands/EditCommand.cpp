/*
 * Registers the `edit` subcommand and, when it is parsed, opens the scene editor with the options
 * it gathered. The parser writes straight into one shared options object, whose callback then
 * settles which file to edit, adds the simulate hook and hands the whole set to RunEditor. The
 * scene must be settled first, since a bad name ends the command before RunEditor is called.
 * Failures leave as CLI::RuntimeError, which carries the exit status.
 */
#include "app/commands/EditCommand.h"

#include "app/commands/ArgumentChecks.h"
#include "app/run/AutoplayPath.h"
#include "app/run/ContentLocation.h"
#include "editor/EditorWindow.h"
#include "editor/SceneDocument.h"
#include "engine/scene/BuildList.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace vx::app {

namespace {

struct EditCommandOptions {
  std::string scene;
  editor::EditorOptions editor;
};

// A build-list name, or a file.
std::filesystem::path SceneToEdit(const EditCommandOptions& o) {
  // The build list is asked first, so a listed name wins over a file of the same name in the
  // working folder. Without a build.json the list stays as constructed, and a scene can still be
  // named by its file.
  const auto buildFile = o.editor.content / "build.json";
  BuildList list;
  if (std::filesystem::exists(buildFile)) list = BuildList::Read(o.editor.content, buildFile);
  if (const auto index = list.IndexOf(o.scene)) return list.At(static_cast<size_t>(*index)).path;
  if (std::filesystem::is_regular_file(o.scene)) return o.scene;
  throw std::runtime_error(fmt::format("no scene \"{}\": not in {} and not a file", o.scene, buildFile.string()));
}

}  // namespace

void AddEditCommand(CLI::App& cli, std::function<void(WorldSetup&)> plan) {
  // Shared, because the parser keeps references to these fields and the callback runs after this
  // function has returned.
  auto o = std::make_shared<EditCommandOptions>();
  // Must come before the --content option is added: capture_default_str copies the value held at
  // that moment into the help text.
  o->editor.content = FindContentFolder();
  o->editor.plan = std::move(plan);
  CLI::App* cmd = cli.add_subcommand("edit", "Edit a scene in the scene editor (docs/editor.md)");
  cmd->add_option("scene", o->scene,
                  "Scene name from the build list, or a scene file (default: a new, empty scene, saved as "
                  "untitled.json in the working folder, or untitled-2.json and so on when taken)");
  cmd->add_option("--content", o->editor.content, "Content folder (holds build.json)")->capture_default_str();
  cmd->add_option("--width", o->editor.width, "Window width")->check(WholeNumber(1, kMaxWindowSide));
  cmd->add_option("--height", o->editor.height, "Window height")->check(WholeNumber(1, kMaxWindowSide));
  cmd->add_option("--frames", o->editor.frameLimit, "Close after this many frames (unsaved changes are not saved)")
      ->check(WholeNumber());
  cmd->add_option("--report", o->editor.report,
                  "On closing, write what the editor showed (selection, title, frame times, console) as JSON here")
      ->check(OutputFile());
  cmd->add_option("--screenshot", o->editor.screenshot, "On closing, write the window's last frame here (PNG)")
      ->check(OutputFile());
  cmd->footer(
      "Keys: Ctrl+S save, Ctrl+Z undo, Ctrl+Y redo, Ctrl+D duplicate, Delete, F2 rename, F frame, W/E/R move, turn, "
      "scale handle, L world or local axes, G snapping, Num 7/1/3/5 top, front, side, perspective, Ctrl+P play and "
      "stop, Ctrl+Q quit. Without SCENE a new, empty scene opens; nothing is written until Ctrl+S (or Save As) "
      "saves it. A scene that cannot be read opens empty, its error in the console, and is not written "
      "over. Exit status: 0 closed; 1 the window or the renderer could not be opened, or the report or screenshot "
      "could not be written; 2 bad arguments.");
  cmd->callback([o] {
    try {
      // No scene named: a new one, written nowhere until saved.
      o->editor.newScene = o->scene.empty();
      o->editor.scene =
          o->editor.newScene ? editor::SceneDocument::UntitledFile(std::filesystem::current_path()) : SceneToEdit(*o);
    } catch (const std::exception& e) {
      fmt::print(stderr, "vornex edit: {}\n", e.what());
      // Status 2 covers an unknown scene name and a build list that throws while being read.
      throw CLI::RuntimeError(2);
    }
    // The timeline's ghost path: the edited text played as `vornex run` plays it in autoplay.
    const editor::EditorOptions& options = o->editor;
    // Holds a reference, not the shared pointer: the options would otherwise own themselves
    // through this member and never be freed. The callback's own `o` keeps them alive while
    // RunEditor runs.
    o->editor.simulate = [&options](const std::string& text) {
      return TraceAutoplay(text, options.content, options.plan);
    };
    // Status 0 returns normally; any other value becomes the exit status.
    if (const int status = editor::RunEditor(o->editor)) throw CLI::RuntimeError(status);
  });
}

}  // namespace vx::app
