/*
 * Keeps integer records in memory and mirrors them to a file through a StoreConnection.
 * Construction loads the records, reads touch only memory, and a changed value goes to the file
 * before memory. The connection pointer doubles as the mode: once it is null, writes and flushes
 * skip the disk.
 */
#include "engine/store/Store.h"

#include "engine/core/Log.h"
#include "engine/store/StoreConnection.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace vx {

namespace fs = std::filesystem;

Store::Store(fs::path file) : file_(std::move(file)) {
  std::vector<std::pair<std::string, int>> stored;
  connection_ = StoreConnection::Open(file_, stored);
  if (!connection_) {
    // Memory only; whatever could be read from a file left in place is this session's start.
    for (auto& [key, value] : stored) records_.emplace(std::move(key), value);
    return;
  }
  // Drops anything Open left here; emplace keeps the first value for a key, so leftovers would win
  // over what ReadAll delivers.
  stored.clear();
  sqlite::Result read = connection_->ReadAll(stored);
  if (!read.Ok()) {
    // Half a set of records would look like progress lost; show none, touch nothing.
    KeepInMemoryOnly("cannot be read", read.message);
    return;
  }
  records_.reserve(stored.size());
  for (auto& [key, value] : stored) records_.emplace(std::move(key), value);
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
  if (connection_) {
    sqlite::Result written = connection_->Write(key, value);
    // A failed write does not lose the value: the connection is dropped and memory is still
    // updated below. `found` stays valid, as the records are untouched.
    if (!written.Ok()) KeepInMemoryOnly("cannot be written", written.message);
  }
  if (found != records_.end())
    found->second = value;
  else
    records_.emplace(key, value);
}

void Store::Flush() {
  if (!connection_) return;
  sqlite::Result flushed = connection_->Checkpoint();
  if (!flushed.Ok())
    LogError("store {}: cannot fold its write-ahead log in ({}); every record is still on disk", file_.string(),
             flushed.message);
}

// Returns a copy sorted by key.
std::map<std::string, int> Store::All() const { return {records_.begin(), records_.end()}; }

void Store::KeepInMemoryOnly(std::string_view what, const std::string& why) {
  LogError("store {}: {} ({}); records are kept in memory only from now on", file_.string(), what, why);
  connection_.reset();
}

}  // namespace vx
