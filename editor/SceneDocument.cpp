#include "editor/SceneDocument.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/JsonText.h"
#include "engine/scene/SceneFile.h"

#include <fmt/format.h>

#include <algorithm>

namespace vx::editor {

SceneDocument SceneDocument::Open(const std::filesystem::path& file) {
  std::string why;
  auto text = ReadRegularFile(file, kMaxSceneFileBytes, &why);
  if (!text) throw DocumentError(fmt::format("{}: cannot read the file: {}", file.string(), why));
  return SceneDocument(file, std::move(*text));
}

namespace {

// The smallest scene the reader takes: every top-level key is optional.
constexpr const char* kEmptySceneText = "{}\n";

// Anything at `file`, a dangling link too, takes its name.
bool Taken(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

// The file's bytes, or none when it cannot be read (gone, not a file, too large).
std::optional<std::string> DiskText(const std::filesystem::path& file) {
  std::string unread;  // the reader writes why; only whether it could read matters here
  return ReadRegularFile(file, kMaxSceneFileBytes, &unread);
}

}  // namespace

SceneDocument SceneDocument::StandIn(const std::filesystem::path& file) {
  SceneDocument document(file, kEmptySceneText);
  document.standsIn_ = true;
  return document;
}

SceneDocument SceneDocument::New(const std::filesystem::path& file) {
  SceneDocument document(file, kEmptySceneText);
  document.new_ = true;
  return document;
}

// With untitled.json and untitled-2.json taken this gives untitled-3.json. The name is not
// reserved, so Save looks again before writing.
std::filesystem::path SceneDocument::UntitledFile(const std::filesystem::path& folder) {
  std::filesystem::path file = folder / "untitled.json";
  for (int n = 2; Taken(file); ++n) file = folder / fmt::format("untitled-{}.json", n);
  return file;
}

// file_ is set first because SetText names it in its errors. onDisk_ is copied from text_, as the
// argument has been moved away by then.
SceneDocument::SceneDocument(std::filesystem::path file, std::string text) : file_(std::move(file)) {
  SetText(std::move(text));
  onDisk_ = text_;
}

// Parsing comes first, so text that is not JSON throws before text_ or the revision moves.
void SceneDocument::SetText(std::string text) {
  try {
    json_ = ParseJsonText(text);
  } catch (const JsonTextError& e) {
    throw DocumentError(fmt::format("{}: {}", file_.string(), e.what()));
  }
  if (!json_.is_object()) throw DocumentError(fmt::format("{}: a scene is a JSON object", file_.string()));
  text_ = std::move(text);
  ++revision_;
}

// An unreadable file gives none here, while ChangedSinceRead counts it as changed: there is no
// text to reload, yet Save must still stop.
std::optional<std::string> SceneDocument::ChangedOnDisk() const {
  // A new document has nothing on disk yet: any file that appeared at its name is someone else's.
  if (new_) return DiskText(file_);
  auto disk = DiskText(file_);
  if (!disk || *disk == onDisk_) return std::nullopt;
  return disk;
}

void SceneDocument::Save(bool overwriteChange) {
  // Tested before the other checks and regardless of overwriteChange, so agreeing to overwrite
  // does not lift it.
  if (standsIn_)
    throw DocumentError(
        fmt::format("{} could not be read when the editor opened it, so nothing is written over it: "
                    "fix the file (the editor picks the fix up) or save as another file",
                    file_.string()));
  if (!overwriteChange && new_ && Taken(file_))
    throw DocumentError(
        fmt::format("{} appeared on disk since the editor opened a new scene there; not saved "
                    "(reload it, save over it, or save elsewhere)",
                    file_.string()));
  if (!overwriteChange && !new_ && ChangedSinceRead())
    throw DocumentError(fmt::format("{} changed on disk since it was opened; not saved (reopen it, or save elsewhere)",
                                    file_.string()));
  if (const std::string why = WriteFileAtomically(file_, text_); !why.empty())
    throw DocumentError(fmt::format("cannot write {}: {}", file_.string(), why));
  // Reached after a successful write only, so a failed save leaves the document modified.
  onDisk_ = text_;
  new_ = false;
}

bool SceneDocument::ChangedSinceRead() const {
  // A file that cannot be read back is one that changed.
  const auto disk = DiskText(file_);
  return !disk || *disk != onDisk_;
}

void SceneDocument::SaveAs(const std::filesystem::path& file, bool replaceExisting) {
  if (file.empty()) throw DocumentError("no file named to save as");
  std::error_code error;
  const std::filesystem::path target = std::filesystem::absolute(file, error).lexically_normal();
  if (error) throw DocumentError(fmt::format("cannot write {}: {}", file.string(), error.message()));
  // Another spelling of the document's own file goes through Save and its checks, so
  // replaceExisting does not override a change on disk. A target that does not exist compares as
  // not equivalent.
  if (std::filesystem::equivalent(target, file_, error)) return Save();
  if (const std::string why = OutputFileProblem(target); !why.empty())
    throw DocumentError(fmt::format("cannot write {}: {}", target.string(), why));
  if (std::filesystem::exists(target, error) && !replaceExisting)
    throw DocumentError(fmt::format("{} exists; not replaced", target.string()));
  if (const std::string why = WriteFileAtomically(target, text_); !why.empty())
    throw DocumentError(fmt::format("cannot write {}: {}", target.string(), why));
  file_ = target;
  onDisk_ = text_;
  standsIn_ = false;
  new_ = false;
}

// The reference points into json_ or the static empty array; one into json_ must not be used after
// the next SetText.
const nlohmann::json& SceneDocument::Section(const std::string& section) const {
  static const nlohmann::json kNone = nlohmann::json::array();
  auto it = json_.find(section);
  return it != json_.end() && it->is_array() ? *it : kNone;
}

std::optional<EntryPlace> SceneDocument::Find(const nlohmann::json& id) const {
  for (const char* section : {"objects", "templates"}) {
    const nlohmann::json& list = Section(section);
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].is_object() && list[i].contains("id") && list[i]["id"] == id) return EntryPlace{section, i};
  }
  return std::nullopt;
}

// Ids 3, 7 and "a" give 8; a document without integer ids gives 1.
int64_t SceneDocument::FreshId() const {
  int64_t highest = 0;
  for (const char* section : {"objects", "templates"})
    for (const auto& entry : Section(section))
      if (entry.is_object() && entry.contains("id") && entry["id"].is_number_integer())
        highest = std::max(highest, entry["id"].get<int64_t>());
  return highest + 1;
}

}  // namespace vx::editor
