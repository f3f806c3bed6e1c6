#include "engine/store/Store.h"

#include "engine/core/Log.h"
#include "engine/store/StoreConnection.h"
#include "engine/store/StoreWriter.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace vx {

namespace fs = std::filesystem;

Store::Store(fs::path file) : file_(std::move(file)) {
  std::vector<std::pair<std::string, int>> stored;
  bool openLater = false;
  std::unique_ptr<StoreConnection> connection = StoreConnection::Open(file_, stored, openLater);
  if (!connection) {
    // Whatever could be read from a file left in place is this session's start;
    // when that is all the file holds, the writer keeps trying to open it.
    for (auto& [key, value] : stored) records_.emplace(std::move(key), value);
    if (openLater) writer_ = std::make_unique<StoreWriter>(file_, nullptr);
    return;
  }
  stored.clear();
  sqlite::Result read = connection->ReadAll(stored);
  if (!read.Ok()) {
    // Half a set of records would look like progress lost; show none, touch nothing.
    LogError("store {}: cannot be read ({}); records are kept in memory only this session", file_.string(),
             read.message);
    return;
  }
  records_.reserve(stored.size());
  for (auto& [key, value] : stored) records_.emplace(std::move(key), value);
  writer_ = std::make_unique<StoreWriter>(file_, std::move(connection));
}

// Defined here because the header only forward-declares StoreConnection, and destroying the
// unique_ptr needs the full type.
Store::~Store() = default;

fs::path Store::DataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "vornex";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  // With no home at all the current folder is the only place left.
  return (home ? fs::path(home) / ".local" / "share" : fs::path()) / "vornex";
}

fs::path Store::DefaultPath() {
  // An empty variable counts as unset.
  if (const char* store = std::getenv("VORNEX_STORE"); store && *store) return store;
  return DataFolder() / "store.sqlite";
}

int Store::GetInt(std::string_view key) const {
  auto found = records_.find(key);
  return found == records_.end() ? 0 : found->second;
}

bool Store::HasKey(std::string_view key) const { return records_.find(key) != records_.end(); }

void Store::SetInt(std::string_view key, int value) {
  auto found = records_.find(key);
  if (found != records_.end() && found->second == value) return;
  if (found != records_.end())
    found->second = value;
  else
    records_.emplace(key, value);
  if (writer_) writer_->Set(key, value);
}

void Store::SetInts(const std::map<std::string, int>& records) {
  RecordBatch changed;
  for (const auto& [key, value] : records) {
    auto [found, added] = records_.try_emplace(key, value);
    if (!added && found->second == value) continue;
    found->second = value;
    changed.emplace_hint(changed.end(), key, value);
  }
  if (writer_) writer_->Set(changed);
}

bool Store::Flush() { return writer_ && writer_->Flush(); }

// Returns a copy sorted by key.
std::map<std::string, int> Store::All() const { return {records_.begin(), records_.end()}; }

}  // namespace vx
