/*
 * Runs captures on a scene's live components and carries the resulting field values back into the
 * scene's JSON text. Requests are parsed and matched to positions in the file before the run
 * starts, so a bad argument costs no playing. The run's finish hook then collects changes and
 * failures from the world, and after the run the changes are applied to the original text and
 * written. Problems that stop the command travel as RunError, whose status becomes the exit
 * status, while a failed capture is noted and the others go on.
 */
#include "app/commands/CaptureCommand.h"

#include "app/commands/ArgumentChecks.h"
#include "app/run/ContentLocation.h"
#include "app/run/InputScript.h"
#include "editor/CaptureRun.h"
#include "editor/JsonTextEdit.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneFile.h"
#include "game/Animations/AuthoringCaptures.h"

#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>

namespace vx::app {

namespace {

using editor::JsonPath;
using editor::JsonTextEditor;
using Json = nlohmann::json;
using VornexTemplate::Animations::AuthoringCapture;
using VornexTemplate::Animations::FindAuthoringCapture;

// One capture asked for, filled in two steps: ParseRequest sets the names and the type and capture
// pointers, then Locate sets the two indices. The indices mean nothing until Locate has returned.
struct Request {
  std::string text;  // as given
  std::string object;
  const ComponentType* type = nullptr;
  const AuthoringCapture* capture = nullptr;
  size_t objectIndex = 0;     // in the file's "objects"
  size_t componentIndex = 0;  // in that object's "components": its first of the type
};

// A field to rewrite. It is collected inside the finish hook and applied after the run, so it
// holds its own values and a path into the file, nothing that points into the world.
struct Change {
  std::string label;  // Object/Type.Field.Sub
  JsonPath path;      // in the file
  Json before, after;
};

// Lists the captures of one type for the error message, each as its menu name with the operation
// name in brackets, since the user may be looking for either; "none" when the type has no
// captures.
std::string KnownCaptures(std::string_view type) {
  std::string out;
  for (const AuthoringCapture& c : VornexTemplate::Animations::AuthoringCaptures())
    if (c.type == type) out += fmt::format("{}{} ({})", out.empty() ? "" : ", ", c.menuName, c.operation);
  return out.empty() ? "none" : out;
}

// Splits at the last slash and the first dot after it, so an object name may itself hold slashes
// and dots. "Look/CameraChanger.GetDataFromCamera" has its slash at 4 and its dot at 18, which
// gives the type 13 characters from position 5 and the capture name from 19.
Request ParseRequest(const std::string& text) {
  Request r;
  r.text = text;
  const size_t slash = text.rfind('/');
  const size_t dot = slash == std::string::npos ? std::string::npos : text.find('.', slash);
  // Refuses a missing slash or dot as well as an empty object, type or capture name. The substr
  // calls below rely on this.
  if (slash == std::string::npos || slash == 0 || dot == std::string::npos || dot == slash + 1 ||
      dot + 1 == text.size())
    throw RunError(2, fmt::format("capture \"{}\" needs the form Object/Type.Capture", text));
  r.object = text.substr(0, slash);
  const std::string type = text.substr(slash + 1, dot - slash - 1);
  const std::string name = text.substr(dot + 1);
  r.type = ComponentType::Find(type);
  if (!r.type) throw RunError(2, fmt::format("capture \"{}\": unknown component type \"{}\"", text, type));
  r.capture = FindAuthoringCapture(type, name);
  if (!r.capture)
    throw RunError(
        2, fmt::format("capture \"{}\": {} has no capture \"{}\" (it has: {})", text, type, name, KnownCaptures(type)));
  return r;
}

// Finds the request's object and component in the scene file.
void Locate(Request& r, const Json& scene, const std::string& label) {
  const Json* objects = scene.is_object() && scene.contains("objects") ? &scene["objects"] : nullptr;
  size_t found = 0;
  if (objects && objects->is_array())
    for (size_t i = 0; i < objects->size(); ++i) {
      const Json& o = (*objects)[i];
      if (o.is_object() && o.value("name", std::string()) == r.object) {
        // Keeps the first match but goes on counting, so that a name used twice can be refused
        // instead of one object being picked silently.
        if (found++ == 0) r.objectIndex = i;
      }
    }
  if (found == 0)
    throw RunError(2, fmt::format("capture \"{}\": {} has no object named \"{}\"", r.text, label, r.object));
  if (found > 1)
    throw RunError(
        2, fmt::format("capture \"{}\": {} objects of {} are named \"{}\"; give the object a name of its own", r.text,
                       found, label, r.object));
  // One match was found, so `objects` points at an array here and the index is valid.
  const Json& object = (*objects)[r.objectIndex];
  if (object.contains("components") && object["components"].is_array()) {
    const Json& components = object["components"];
    for (size_t j = 0; j < components.size(); ++j)
      if (components[j].is_object() && components[j].value("type", std::string()) == r.type->name) {
        r.componentIndex = j;
        return;
      }
  }
  throw RunError(2,
                 fmt::format("capture \"{}\": object \"{}\" of {} has no {}", r.text, r.object, label, r.type->name));
}

// Turns the scene argument into a path. A build-list name is tried first and so wins over a file
// of the same name. A build list that cannot be read is status 1, a scene found in neither place
// is a bad argument, status 2.
std::filesystem::path SceneFile(const RunOptions& run) {
  const auto buildFile = run.content / "build.json";
  if (std::filesystem::exists(buildFile)) {
    BuildList list;
    try {
      list = BuildList::Read(run.content, buildFile);
    } catch (const std::exception& e) {
      throw RunError(1, e.what());
    }
    if (const auto index = list.IndexOf(run.scene)) return list.At(static_cast<size_t>(*index)).path;
  }
  if (std::filesystem::is_regular_file(run.scene)) return run.scene;
  throw RunError(2, fmt::format("no scene \"{}\": not in {} and not a file", run.scene, buildFile.string()));
}

// Reads the whole scene file, up to kMaxSceneFileBytes; a failure becomes a RunError with status 1
// that carries the reason.
std::string ReadFile(const std::filesystem::path& file) {
  std::string why;
  std::optional<std::string> text = ReadRegularFile(file, kMaxSceneFileBytes, &why);
  if (!text) throw RunError(1, fmt::format("cannot read {}: {}", file.string(), why));
  return std::move(*text);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  if (const std::string why = WriteFileAtomically(file, text); !why.empty())
    throw RunError(1, fmt::format("cannot write {}: {}", file.string(), why));
}

// A store of its own for the run, so that playing to a frame writes no records.
struct TemporaryStore {
  TemporaryStore() {
    // mkdtemp replaces the X's in place with a unique name and creates the folder. If it fails,
    // `dir` stays empty, which Capture and the destructor both test for.
    std::string pattern = (std::filesystem::temp_directory_path() / "vornex-capture-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
  }
  ~TemporaryStore() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
};

// Works in this order: parse requests, locate them in the file, run, edit the text, write. Returns
// 0, or 1 when a capture failed; throws RunError for whatever stops the command.
int Capture(const CaptureOptions& options) {
  std::vector<Request> requests;
  for (const auto& text : options.captures) requests.push_back(ParseRequest(text));
  if (requests.empty()) throw RunError(2, "name at least one capture (Object/Type.Capture)");

  const std::filesystem::path file = SceneFile(options.run);
  // The same text is parsed for locating and later edited, so the indices found in `scene` still
  // fit when the changes are applied.
  const std::string original = ReadFile(file);
  Json scene;
  try {
    scene = Json::parse(original);
  } catch (const Json::exception& e) {
    throw RunError(1, fmt::format("{}: {}", file.string(), e.what()));
  }
  for (Request& r : requests) Locate(r, scene, file.string());

  RunOptions run = options.run;
  // With neither limit given the scene is loaded but not played, and the captures see its starting
  // state.
  if (!run.frames && !run.seconds) run.frames = 0;
  // Must outlive RunHeadless below, since its destructor deletes the folder that the run's store
  // lies in. A store the user named is used as given.
  TemporaryStore store;
  if (!run.store && !store.dir.empty()) run.store = store.dir / "store.sqlite";
  run.report.reset();
  run.progress = false;
  std::vector<Change> changes;
  std::vector<std::string> failures;
  std::set<std::string> captureLines;
  // Runs inside RunHeadless while the world still exists. It captures the locals above by
  // reference, which is sound because they outlive that call.
  run.finish = [&](World& world) {
    for (const Request& r : requests) {
      // Looked up by name in the live world, because the indices belong to the file and playing
      // may have removed the object or component. A miss is recorded and the remaining requests
      // still run.
      SceneObject* object = FindObjectByNameAnywhere(world, r.object);
      Component* component = object ? object->GetComponent(*r.type) : nullptr;
      if (!component) {
        failures.push_back(
            fmt::format("{}: no {} on an object named \"{}\" at the end of the run", r.text, r.type->name, r.object));
        continue;
      }
      WriteContext ctx;
      editor::CaptureResult captured = editor::RunCapture(*component, *r.capture, ctx);
      for (const auto& line : captured.errors) {
        failures.push_back(fmt::format("{}: {}", r.text, line));
        // Remembered without the request prefix, so that the same line in the run's report can be
        // recognised below and not printed twice.
        captureLines.insert(line);
      }
      for (editor::CapturedField& field : captured.changes) {
        Change change;
        change.label = fmt::format("{}/{}", r.object, r.type->name);
        // Builds the path and label side by side. For object 3, component 1 and a field path
        // Color, r the path is objects, 3, components, 1, fields, Color, r, and the label ends in
        // ".Color.r".
        change.path = {std::string("objects"), r.objectIndex, std::string("components"), r.componentIndex,
                       std::string("fields")};
        for (const auto& step : field.path) {
          change.label += "." + step;
          change.path.emplace_back(step);
        }
        change.before = std::move(field.before);
        change.after = std::move(field.after);
        changes.push_back(std::move(change));
      }
    }
  };
  const Json report = RunHeadless(run);

  // Edits the original text rather than dumping the parsed JSON, which would lose the file's own
  // layout.
  JsonTextEditor editor(original);
  for (const Change& c : changes) {
    try {
      editor.Set(c.path, c.after);
    } catch (const std::invalid_argument& e) {
      // Thrown before the write below, so one value that cannot be placed leaves the file
      // untouched.
      throw RunError(1, fmt::format("{}: cannot write {}: {}", file.string(), c.label, e.what()));
    }
    std::printf("%s: %s -> %s\n", c.label.c_str(), JsonTextEditor::Format(c.before).c_str(),
                JsonTextEditor::Format(c.after).c_str());
  }
  for (const auto& line : failures) std::fprintf(stderr, "vornex capture: %s\n", line.c_str());
  // The run's own error lines (a missing asset, say), which the captures' lines are among.
  for (const auto& line : report["errors"])
    if (!captureLines.contains(line.get<std::string>()))
      std::fprintf(stderr, "vornex capture: during the run: %s\n", line.get<std::string>().c_str());
  const std::filesystem::path target = options.out.value_or(file);
  // Without --out, an unchanged text is not written, so the scene file is left alone. With --out
  // the file is written even when nothing changed, since the user asked for a copy there. A dry
  // run skips both.
  if (!options.dryRun && (editor.Text() != original || options.out)) WriteFile(target, editor.Text());
  if (changes.empty()) std::printf("no field changed\n");
  // Failures give status 1 even though the successful captures' changes have been written by now.
  return failures.empty() ? 0 : 1;
}

}  // namespace

// Turns a RunError into one line on standard error and its status; other exceptions pass on to the
// caller.
int RunCaptures(const CaptureOptions& options) {
  try {
    return Capture(options);
  } catch (const RunError& e) {
    std::fprintf(stderr, "vornex capture: %s\n", e.what());
    return e.status;
  }
}

void AddCaptureCommand(CLI::App& cli, std::function<void(WorldSetup&)> plan) {
  // The options below are bound to fields of this object and filled in when the command line is
  // parsed, after this function has returned. The callback's copy of the pointer keeps it alive
  // until then.
  auto options = std::make_shared<CaptureOptions>();
  // Set before the options are added, because capture_default_str copies the current value into
  // the help.
  options->run.content = FindContentFolder();
  options->run.plan = std::move(plan);
  CLI::App* cmd = cli.add_subcommand(
      "capture", "Copy engine state into components of a scene (authoring captures) and write the scene file back");
  cmd->add_option("scene", options->run.scene, "Scene name from the build list, or a scene file")->required();
  cmd->add_option("captures", options->captures, "Object/Type.Capture, e.g. Look/CameraChanger.GetDataFromCamera")
      ->required();
  cmd->add_option("--content", options->run.content, "Content folder (holds build.json)")->capture_default_str();
  cmd->add_option("--fps", options->run.fps, "Frames per second of game time")
      ->capture_default_str()
      ->check(WholeNumber(1, 1000));
  auto* frames = cmd->add_option("--frames", options->run.frames, "Play this many frames first (default 0)")
                     ->check(WholeNumber(0, kMaxFrames));
  // Excludes --frames, so the run gets one limit at most from the command line.
  cmd->add_option("--seconds", options->run.seconds, "Or play this many seconds of game time first")
      ->excludes(frames)
      ->check(Number(0, kMaxSeconds));
  cmd->add_option("--seed", options->run.seed, "Seed of the random numbers")
      ->capture_default_str()
      ->check(WholeNumber());
  cmd->add_option("--input", options->run.inputScript, "Input script (JSON)")->check(CLI::ExistingFile);
  cmd->add_option("--tap", options->run.taps, "Tap at FRAME or SECONDSs (30, 1.5s)");
  cmd->add_option("--hold", options->run.holds, "Hold the pointer FROM..UNTIL (30..60, 1s..2s)");
  cmd->add_option("--key", options->run.keys, "Press KEY@WHEN (space@30, escape@2s)");
  cmd->add_option("--call", options->run.calls, "Call Object/Type.Operation@WHEN");
  cmd->add_option("--out", options->out, "Write the scene here instead of over its file")->check(OutputFile());
  cmd->add_flag("--dry-run", options->dryRun, "Print the changes, write nothing");
  cmd->footer(
      "Exit status: 0 done; 1 a capture reported an error, or the scene or the output could not be read or written; 2 "
      "bad arguments (docs/runner.md).");
  cmd->callback([options] {
    const int status = RunCaptures(*options);
    // Carries the status out through CLI11's parse, where ParseCommandLine picks it up as the
    // command's own.
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

}  // namespace vx::app
