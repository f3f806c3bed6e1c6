#include "engine/store/StoreConnection.h"

#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"

namespace vx {

namespace fs = std::filesystem;
using store_file::Verdict;

namespace {

constexpr const char* kMemoryOnly = "records are kept in memory only for this session";
// For a file whose records are all in memory: what the session changes can still reach it.
constexpr const char* kSavedLater = "records are kept in memory and saved once it can be written";

// Opens read-write and makes every commit durable on its own: in WAL mode with
// synchronous=FULL a commit returns after the log is fsync'ed. Where WAL is not
// available (read-only file, a file system without shared memory) the rollback
// journal with synchronous=FULL is just as durable, only slower.
sqlite::Database OpenForWriting(const fs::path& file, sqlite::Result& result) {
  sqlite::Database db = sqlite::Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, result);
  if (!db) return nullptr;
  sqlite3_busy_timeout(db.get(), store_file::kBusyTimeoutMs);
  std::string journalMode;
  result = sqlite::QueryText(db.get(), "PRAGMA journal_mode = WAL", journalMode);
  if (result.Ok()) result = sqlite::Execute(db.get(), "PRAGMA synchronous = FULL");
  return result.Ok() ? std::move(db) : nullptr;
}

// What a file left in place still holds, for this session's memory; false when it could not be read.
bool Salvage(const fs::path& file, std::vector<std::pair<std::string, int>>& salvaged) {
  salvaged.clear();
  if (store_file::ReadRecordsOnly(file, salvaged).Ok()) return true;
  salvaged.clear();
  return false;
}

}  // namespace

StoreConnection::StoreConnection(sqlite::Database db, sqlite::Statement upsert)
    : db_(std::move(db)), upsert_(std::move(upsert)) {}

std::unique_ptr<StoreConnection> StoreConnection::Open(const fs::path& file,
                                                       std::vector<std::pair<std::string, int>>& salvaged,
                                                       bool& openLater, bool quiet) {
  openLater = false;
  // Says why the file is not used now; a retry has said so already.
  auto say = [&]<class... Args>(fmt::format_string<Args...> format, Args&&... args) {
    if (!quiet) LogError(format, std::forward<Args>(args)...);
  };
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  if (error) {
    openLater = true;  // no folder, so no file whose records could be missed
    say("store {}: cannot create its folder ({}); {}", file.string(), error.message(), kSavedLater);
    return nullptr;
  }

  store_file::Inspection found = store_file::Inspect(file);
  switch (found.verdict) {
    case Verdict::Store:
    case Verdict::Blank:
      break;
    case Verdict::Newer:
      say("store {}: written by a newer version of the game (schema {}, this one knows {}); left as it is, {}",
          file.string(), found.schemaVersion, store_file::kSchemaVersion, kMemoryOnly);
      return nullptr;
    case Verdict::Locked:
    case Verdict::NotAFile:
      say("store {}: {}; left as it is, {}", file.string(), found.reason, kMemoryOnly);
      return nullptr;
    case Verdict::Unusable:
      openLater = Salvage(file, salvaged);
      say("store {}: {}; left as it is, {} ({} records read from it)", file.string(), found.reason,
          openLater ? kSavedLater : kMemoryOnly, salvaged.size());
      return nullptr;
    case Verdict::NotAStore: {
      fs::path aside = store_file::MoveAside(file, error);
      if (error) {
        say("store {}: {}, and it cannot be moved aside ({}); left as it is, {}", file.string(), found.reason,
            error.message(), kMemoryOnly);
        return nullptr;
      }
      // Said even on a retry: it names where the file went.
      LogError("store {}: {}; moved it to {} and started a fresh store", file.string(), found.reason, aside.string());
      break;
    }
  }

  sqlite::Result result;
  sqlite::Database db = OpenForWriting(file, result);
  if (db && found.verdict != Verdict::Store) result = store_file::CreateSchema(db.get());
  sqlite::Statement upsert;
  if (db && result.Ok())
    upsert = sqlite::Prepare(db.get(),
                             "INSERT INTO records(key, value) VALUES(?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                             result);
  if (!upsert) {
    db.reset();
    // A valid store that cannot be written now (a full disk, a read-only folder) is still read.
    const bool read = found.verdict != Verdict::Store || Salvage(file, salvaged);
    openLater = read;
    say("store {}: cannot be opened for writing ({}); {}{}", file.string(), result.message,
        openLater ? kSavedLater : kMemoryOnly,
        found.verdict == Verdict::Store ? fmt::format(" ({} records read from it)", salvaged.size()) : "");
    return nullptr;
  }
  return std::unique_ptr<StoreConnection>(new StoreConnection(std::move(db), std::move(upsert)));
}

sqlite::Result StoreConnection::ReadAll(std::vector<std::pair<std::string, int>>& records) {
  return store_file::ReadRecords(db_.get(), records);
}

sqlite::Result StoreConnection::Write(const RecordBatch& batch) {
  sqlite::Result result = sqlite::Execute(db_.get(), "BEGIN IMMEDIATE");
  for (auto record = batch.begin(); result.Ok() && record != batch.end(); ++record)
    result = Upsert(record->first, record->second);
  if (result.Ok()) result = sqlite::Execute(db_.get(), "COMMIT");
  // A failed COMMIT (busy, disk full) can leave the transaction open.
  if (!result.Ok() && !sqlite3_get_autocommit(db_.get())) sqlite::Execute(db_.get(), "ROLLBACK");
  return result;
}

sqlite::Result StoreConnection::Upsert(std::string_view key, int value) {
  sqlite3_stmt* upsert = upsert_.get();
  // An empty view may have no data pointer, which SQLite would bind as NULL.
  sqlite3_bind_text(upsert, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert, 2, value);
  int code = sqlite3_step(upsert);
  sqlite::Result result = code == SQLITE_DONE ? sqlite::Result{} : sqlite::LastError(db_.get(), code);
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);  // the key's bytes are not ours to keep
  return result;
}

sqlite::Result StoreConnection::Checkpoint() {
  int code = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // Busy means another connection still reads part of the log; every commit in it is
  // durable already, so nothing is at risk.
  if (code == SQLITE_OK || (code & 0xff) == SQLITE_BUSY) return {};
  return sqlite::LastError(db_.get(), code);
}

}  // namespace vx
