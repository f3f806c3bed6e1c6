#include "engine/store/StoreFile.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>

namespace vx::store_file {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

bool AnyExists(const fs::path& file) {
  std::error_code ignored;
  if (fs::exists(fs::symlink_status(file, ignored))) return true;
  for (const char* suffix : kCompanionSuffixes)
    if (fs::exists(fs::symlink_status(WithSuffix(file, suffix), ignored))) return true;
  return false;
}

// Turns a failed read into a verdict. Only SQLite finding that the bytes are
// not a database earns moving the file aside: a lock, a permission, a full
// disk or an I/O error says nothing about what the file holds.
Inspection FromReadError(const sqlite::Result& failed) {
  switch (failed.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Verdict::Locked, fmt::format("is in use by another process ({})", failed.message)};
    case SQLITE_NOTADB:
      return {Verdict::NotAStore, "is not an SQLite database"};
    case SQLITE_CORRUPT:
      return {Verdict::NotAStore, fmt::format("is a damaged SQLite database ({})", failed.message)};
    default:
      return {Verdict::Unusable, fmt::format("cannot be read ({})", failed.message)};
  }
}

// SQLite's code for a hot journal that a read-only connection cannot roll back.
bool NeedsRollback(const sqlite::Result& r) { return r.code == SQLITE_READONLY_ROLLBACK; }

Inspection InspectWith(const fs::path& file, int flags, bool& needsRollback);

}  // namespace

Inspection Inspect(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(file, error);
  if (!fs::exists(status)) return {Verdict::Blank, {}};
  if (fs::is_directory(fs::status(file, error)))
    return {Verdict::Unusable, "is a folder, not a file (give the path of a file inside it)"};
  if (!fs::is_regular_file(fs::status(file, error)))
    return {Verdict::NotAFile, "is not a regular file (a FIFO or a device holds no records)"};
  bool needsRollback = false;
  Inspection found = InspectWith(file, SQLITE_OPEN_READONLY, needsRollback);
  // A write cut short left a hot journal: a read-write connection rolls it
  // back on its first read, which is what every normal open would do.
  if (needsRollback) {
    found = InspectWith(file, SQLITE_OPEN_READWRITE, needsRollback);
    if (needsRollback) found = {Verdict::Unusable, "has a write cut short that cannot be rolled back here"};
  }
  return found;
}

namespace {

Inspection InspectWith(const fs::path& file, int flags, bool& needsRollback) {
  needsRollback = false;
  sqlite::Result result;
  sqlite::Database db = sqlite::Open(file, flags, result);
  if (!db) {
    if ((result.code & 0xff) == SQLITE_NOTADB) return {Verdict::NotAStore, "is not an SQLite database"};
    return {Verdict::Unusable, fmt::format("cannot be opened ({})", result.message)};
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  // The integrity check reads every page first, so what follows reads sound data.
  std::string integrity;
  result = sqlite::QueryText(db.get(), "PRAGMA integrity_check(1)", integrity);
  if (NeedsRollback(result)) {
    needsRollback = true;
    return {Verdict::Unusable, {}};
  }
  if (!result.Ok()) return FromReadError(result);
  if (integrity != "ok") {
    std::replace(integrity.begin(), integrity.end(), '\n', ' ');  // the log takes one line per error
    return {Verdict::NotAStore, fmt::format("fails SQLite's integrity check ({})", integrity)};
  }

  sqlite3_int64 applicationId = 0, schemaVersion = 0, objectCount = 0;
  std::string recordsSql;
  for (sqlite::Result r :
       {sqlite::QueryInt(db.get(), "PRAGMA application_id", applicationId),
        sqlite::QueryInt(db.get(), "PRAGMA user_version", schemaVersion),
        sqlite::QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objectCount),
        sqlite::QueryText(db.get(), "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'records'",
                          recordsSql)})
    if (!r.Ok()) return FromReadError(r);

  if (applicationId != kApplicationId) {
    if (applicationId == 0 && schemaVersion == 0 && objectCount == 0) return {Verdict::Blank, {}};
    return {Verdict::NotAStore,
            fmt::format("is an SQLite database of something else (application id {:#x}, {} schema objects, {})",
                        static_cast<uint32_t>(applicationId), objectCount,
                        recordsSql.empty() ? "no records table" : "a records table")};
  }
  if (schemaVersion > kSchemaVersion) return {Verdict::Newer, {}, schemaVersion};
  if (schemaVersion < kSchemaVersion)
    return {Verdict::NotAStore, fmt::format("has schema version {}, which no version of the game wrote", schemaVersion),
            schemaVersion};
  if (recordsSql != kRecordsTableSql)
    return {Verdict::NotAStore,
            recordsSql.empty() ? std::string("has no records table") : "has a records table of another layout",
            schemaVersion};
  return {Verdict::Store, {}, schemaVersion};
}

// A file URI for `file`: every byte but unreserved ones percent-encoded.
std::string FileUri(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
      uri += static_cast<char>(c);
    else
      uri += fmt::format("%{:02X}", c);
  }
  return uri;
}

}  // namespace

sqlite::Result ReadRecords(sqlite3* db, std::vector<std::pair<std::string, int>>& records) {
  sqlite::Result result;
  sqlite::Statement select = sqlite::Prepare(db, "SELECT key, value FROM records", result);
  if (!select) return result;
  int code;
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(select.get(), 0);
    int bytes = sqlite3_column_bytes(select.get(), 0);
    // The table's CHECK keeps every value within int.
    records.emplace_back(std::string(key ? reinterpret_cast<const char*>(key) : "", static_cast<size_t>(bytes)),
                         sqlite3_column_int(select.get(), 1));
  }
  return code == SQLITE_DONE ? sqlite::Result{} : sqlite::LastError(db, code);
}

sqlite::Result ReadRecordsOnly(const fs::path& file, std::vector<std::pair<std::string, int>>& records) {
  sqlite::Result result;
  {
    sqlite::Database db = sqlite::Open(file, SQLITE_OPEN_READONLY, result);
    if (db) {
      sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
      result = ReadRecords(db.get(), records);
      if (result.Ok()) return result;
      records.clear();
    }
  }
  // A reader of a store in WAL mode needs the shared-memory file beside it,
  // which a read-only folder or a full disk keeps SQLite from making.
  std::error_code error;
  const bool hasLog = fs::exists(WithSuffix(file, "-wal"), error);
  sqlite::Result fallback;
  sqlite::Database db;
  if (!hasLog) {
    // With no log beside it the main file holds every record: read it as immutable.
    db = sqlite::Open(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, fallback);
  } else {
    // A log may hold the latest records, committed but never folded into the
    // file. In exclusive locking mode, without file locks, SQLite keeps the
    // log's index in its own memory instead of the shared file: it reads every
    // transaction committed to the log and writes nothing. Without locks a
    // writer elsewhere could go unnoticed; this is only tried after the shared
    // reader failed, to read the file once.
    db = sqlite::Open(file, SQLITE_OPEN_READONLY, fallback, "unix-none");
    if (db) fallback = sqlite::Execute(db.get(), "PRAGMA locking_mode = EXCLUSIVE");
  }
  if (db && fallback.Ok()) fallback = ReadRecords(db.get(), records);
  if (!db || !fallback.Ok()) {
    records.clear();
    return result;
  }
  return fallback;
}

sqlite::Result CreateSchema(sqlite3* db) {
  // One transaction: a crash leaves either a blank file (laid out again next time)
  // or the whole schema, never a table without the header marks.
  std::string sql = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT;",
                                kRecordsTableSql, kApplicationId, kSchemaVersion);
  sqlite::Result result = sqlite::Execute(db, sql.c_str());
  if (!result.Ok()) sqlite::Execute(db, "ROLLBACK");
  return result;
}

fs::path MoveAside(const fs::path& file, std::error_code& error) {
  std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::time(nullptr)));
  fs::path aside = WithSuffix(file, ".bad-" + stamp);
  for (int n = 2; AnyExists(aside); ++n) aside = WithSuffix(file, fmt::format(".bad-{}-{}", stamp, n));

  fs::rename(file, aside, error);
  if (error) return {};
  for (const char* suffix : kCompanionSuffixes) {
    fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(companion, error))) continue;
    fs::rename(companion, WithSuffix(aside, suffix), error);
    if (error) return {};
  }
  error.clear();
  return aside;
}

}  // namespace vx::store_file
