/*
 * Carries each edit from text to live scene: the new text goes into the document, the scene is
 * rebuilt from it, and the history records the change once that worked. Undo and Redo take their
 * text from the history and rebuild the same way. Refusals and failures caught along the way end
 * as lines in the log.
 */
#include "editor/EditorSession.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"

#include <fmt/format.h>

namespace vx::editor {

EditorSession::EditorSession(SceneDocument document, World& world, AssetLibrary* assets)
    : document_(std::move(document)), live_(world, assets) {
  Rebuild();
}

void EditorSession::Rebuild() {
  ErrorCapture errors;
  live_.Rebuild(document_);
  // Not reached when the build throws, so neither the count nor afterBuild sees a failed build.
  ++builds_;
  for (const std::string& line : errors.Lines()) log_.push_back(line);
  if (afterBuild) afterBuild(live_.GetWorld());
}

Outcome EditorSession::Apply(const std::function<Edit()>& make) {
  Edit edit;
  try {
    edit = make();
  } catch (const EditRefused& e) {
    log_.push_back(e.what());
    return {false, e.what()};
  }
  for (const std::string& note : edit.notes) log_.push_back(note);
  // An edit that changes nothing counts as applied but costs no rebuild and adds no undo step; its
  // notes are logged all the same.
  if (edit.text == document_.Text()) return {true, {}};
  const std::string before = document_.Text();
  try {
    document_.SetText(edit.text);
    Rebuild();
  } catch (const std::exception& e) {
    // The reader refused the new text (or it is not JSON): back to the old one, which built.
    document_.SetText(before);
    log_.push_back(e.what());
    return {false, e.what()};
  }
  // Recorded last, so a refused text never becomes an undo step.
  history_.Record(edit.description, before, document_.Text(), edit.mergeKey);
  return {true, {}};
}

bool EditorSession::Undo() {
  std::string text = document_.Text();
  // The history moves its cursor here, before the rebuild, so the text must stay the undone one
  // even if the build fails.
  if (!history_.Undo(text)) return false;
  document_.SetText(std::move(text));
  try {
    Rebuild();
  } catch (const SceneError& e) {
    log_.push_back(e.what());  // an asset file changed meanwhile; the text is still the undone one
  }
  return true;
}

bool EditorSession::Redo() {
  std::string text = document_.Text();
  if (!history_.Redo(text)) return false;
  document_.SetText(std::move(text));
  try {
    Rebuild();
  } catch (const SceneError& e) {
    log_.push_back(e.what());
  }
  return true;
}

bool EditorSession::Reload() {
  const auto disk = document_.ChangedOnDisk();
  if (!disk) {
    log_.push_back(
        fmt::format("{} is as the editor last read or wrote it; nothing to reload", document_.File().string()));
    return false;
  }
  // The empty merge key keeps the reload from folding into a drag.
  const Outcome outcome = Apply([&] { return Edit{"reload from disk", *disk, {}, {}}; });
  if (!outcome.applied) return false;
  // Only after Apply took the text: a refused one leaves the document still differing from the
  // disk.
  document_.TakeDiskText(*disk);
  log_.push_back(fmt::format("reloaded {} from disk (undo brings back what was here)", document_.File().string()));
  return true;
}

bool EditorSession::Save(bool overwriteChange) {
  try {
    document_.Save(overwriteChange);
    return true;
  } catch (const DocumentError& e) {
    log_.push_back(e.what());
    return false;
  }
}

bool EditorSession::SaveAs(const std::filesystem::path& file, bool replaceExisting) {
  try {
    document_.SaveAs(file, replaceExisting);
    log_.push_back(fmt::format("saved as {}", document_.File().string()));
    return true;
  } catch (const DocumentError& e) {
    log_.push_back(e.what());
    return false;
  }
}

}  // namespace vx::editor
