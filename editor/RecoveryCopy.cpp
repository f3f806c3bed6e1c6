#include "editor/RecoveryCopy.h"

#include "editor/EditorSession.h"
#include "editor/SceneDocument.h"
#include "engine/core/FileWrite.h"
#include "engine/store/Store.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace vx::editor {

namespace fs = std::filesystem;

namespace {

// FNV-1a: the same scene path gives the same name in every session and build.
uint64_t StableHash(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::optional<std::string> ReadCopy(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in || in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

fs::path RecoveryCopy::DefaultFolder() { return Store::DataFolder() / "recovery"; }

RecoveryCopy::RecoveryCopy(fs::path folder, const fs::path& scene) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(scene, ec), ec);
  if (ec) full = fs::absolute(scene);
  // The scene's name for whoever looks in the folder, the whole path's hash to tell apart scenes named alike.
  file_ = std::move(folder) / fmt::format("{}-{:016x}.json", scene.stem().string(), StableHash(full.string()));
  left_ = ReadCopy(file_);
  if (struct stat info{}; left_ && ::stat(file_.c_str(), &info) == 0)
    leftWhen_ = fmt::format("{:%Y-%m-%d %H:%M} UTC", fmt::gmtime(info.st_mtime));
}

void RecoveryCopy::Check(const SceneDocument& document) {
  if (left_ && *left_ == document.Text()) Discard();
}

bool RecoveryCopy::Recover(EditorSession& session) {
  if (!left_) return false;
  const std::string text = *left_;
  const Outcome outcome = session.Apply([&] { return Edit{"recover unsaved changes", text, {}, {}}; });
  if (!outcome.applied) {
    // Kept, out of the way of this session's own copies.
    fs::path aside = file_;
    aside += ".not-recovered";
    std::error_code ec;
    fs::rename(file_, aside, ec);
    session.Note(fmt::format("the recovery copy was not taken; it is kept as {}", (ec ? file_ : aside).string()));
    left_.reset();
    return false;
  }
  // The copy now stands for this session's unsaved text; the next interval writes it again if it changes.
  left_.reset();
  written_ = text;
  return true;
}

void RecoveryCopy::Discard() {
  left_.reset();
  Remove();
}

void RecoveryCopy::Remove() {
  std::error_code ignored;
  fs::remove(file_, ignored);
  written_.reset();
  triedAt_.reset();
}

std::string RecoveryCopy::Keep(const SceneDocument& document, Clock::time_point now) {
  if (left_) return {};
  if (!document.Modified()) {
    if (written_) Remove();
    return {};
  }
  if (written_ == document.Text() || (triedAt_ && now - *triedAt_ < kInterval)) return {};
  triedAt_ = now;
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (const std::string why = WriteFileAtomically(file_, document.Text()); !why.empty()) {
    if (failing_) return {};
    failing_ = true;
    return fmt::format("no recovery copy of unsaved changes: cannot write {}: {}", file_.string(), why);
  }
  written_ = document.Text();
  failing_ = false;
  return {};
}

void RecoveryCopy::Close() {
  if (!left_) Remove();
}

}  // namespace vx::editor
