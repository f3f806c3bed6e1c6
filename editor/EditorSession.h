// One open scene in the editor: its document, the live scene built from it,
// and the edit history. Every change goes through Apply, Undo or Redo, which
// rebuild the live scene from the new text; a text the scene reader refuses
// is not taken, so the document always holds a scene that loads. Knows
// nothing of windows: tests drive it headless.
#pragma once

#include "editor/EditHistory.h"
#include "editor/LiveScene.h"
#include "editor/SceneDocument.h"
#include "editor/SceneEdits.h"

#include <functional>
#include <string>
#include <vector>

namespace vx::editor {

struct Outcome {
  bool applied = false;
  std::string message;  // why not, when refused
};

class EditorSession {
 public:
  // Builds the document's scene; throws SceneError when the reader refuses it.
  EditorSession(SceneDocument document, World& world, AssetLibrary* assets);

  const SceneDocument& Document() const { return document_; }
  LiveScene& Live() { return live_; }
  EditHistory& History() { return history_; }

  // Makes the edit and takes it: an EditRefused from `make`, or a text the
  // reader refuses, leaves everything as it was and is logged.
  Outcome Apply(const std::function<Edit()>& make);
  bool Undo();
  bool Redo();
  // Logs and returns false when the document cannot be saved.
  bool Save(bool overwriteChange = false);
  // The file changed on disk: its text becomes the document's as one undo
  // step (undoing it brings back what the editor held, unsaved), and the
  // document is unmodified. False, logged, when the scene reader refuses the
  // file's text or the file is as the editor last read or wrote it.
  bool Reload();
  // The same for SceneDocument::SaveAs: the document's file is `file` after it, or as it was when it fails.
  bool SaveAs(const std::filesystem::path& file, bool replaceExisting);

  // What the editor's console shows: refusals, cleared references, capture
  // errors, errors the scene's components log as it builds.
  const std::vector<std::string>& Log() const { return log_; }
  void Note(std::string line) { log_.push_back(std::move(line)); }
  // How many times the live scene was built: the viewport redraws when it changes.
  size_t BuildCount() const { return builds_; }

  // Runs after every build of the live scene (the window hides the scene's cameras behind its own).
  std::function<void(World&)> afterBuild;

 private:
  void Rebuild();

  SceneDocument document_;
  LiveScene live_;
  EditHistory history_;
  std::vector<std::string> log_;
  size_t builds_ = 0;
};

}  // namespace vx::editor
