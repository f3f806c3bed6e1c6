#include "editor/SceneDocument.h"

#include "engine/core/JsonText.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vx::editor {

namespace {

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

SceneDocument SceneDocument::Open(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw DocumentError(fmt::format("{}: not a file", file.string()));
  auto text = ReadWhole(file);
  if (!text) throw DocumentError(fmt::format("{}: cannot read the file", file.string()));
  return SceneDocument(file, std::move(*text));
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
}

void SceneDocument::Save() {
  const auto disk = ReadWhole(file_);
  if (!disk || *disk != onDisk_)
    throw DocumentError(fmt::format("{} changed on disk since it was opened; not saved (reopen it, or save elsewhere)",
                                    file_.string()));
  std::filesystem::path temp = file_;
  temp += fmt::format(".edit-{}", getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text_;
    out.flush();
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw DocumentError(fmt::format("cannot write {}", temp.string()));
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file_, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw DocumentError(fmt::format("cannot replace {}: {}", file_.string(), ec.message()));
  }
  onDisk_ = text_;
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
