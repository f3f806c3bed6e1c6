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

SceneDocument SceneDocument::StandIn(const std::filesystem::path& file) {
  SceneDocument document(file, "{}\n");
  document.standsIn_ = true;
  return document;
}

SceneDocument::SceneDocument(std::filesystem::path file, std::string text) : file_(std::move(file)) {
  SetText(std::move(text));
  onDisk_ = text_;
}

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

std::optional<std::string> SceneDocument::ChangedOnDisk() const {
  auto disk = ReadRegularFile(file_, kMaxSceneFileBytes, nullptr);
  if (!disk || *disk == onDisk_) return std::nullopt;
  return disk;
}

void SceneDocument::Save(bool overwriteChange) {
  if (standsIn_)
    throw DocumentError(
        fmt::format("{} could not be read when the editor opened it, so nothing is written over it: "
                    "fix the file (the editor picks the fix up) or save as another file",
                    file_.string()));
  std::string unread;  // a file that cannot be read back is one that changed
  const auto disk = ReadRegularFile(file_, kMaxSceneFileBytes, &unread);
  if (!overwriteChange && (!disk || *disk != onDisk_))
    throw DocumentError(fmt::format("{} changed on disk since it was opened; not saved (reopen it, or save elsewhere)",
                                    file_.string()));
  if (const std::string why = WriteFileAtomically(file_, text_); !why.empty())
    throw DocumentError(fmt::format("cannot write {}: {}", file_.string(), why));
  onDisk_ = text_;
}

void SceneDocument::SaveAs(const std::filesystem::path& file, bool replaceExisting) {
  if (file.empty()) throw DocumentError("no file named to save as");
  std::error_code error;
  const std::filesystem::path target = std::filesystem::absolute(file, error).lexically_normal();
  if (error) throw DocumentError(fmt::format("cannot write {}: {}", file.string(), error.message()));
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
}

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

int64_t SceneDocument::FreshId() const {
  int64_t highest = 0;
  for (const char* section : {"objects", "templates"})
    for (const auto& entry : Section(section))
      if (entry.is_object() && entry.contains("id") && entry["id"].is_number_integer())
        highest = std::max(highest, entry["id"].get<int64_t>());
  return highest + 1;
}

}  // namespace vx::editor
