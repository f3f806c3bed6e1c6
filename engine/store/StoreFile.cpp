#include "engine/store/StoreFile.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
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

// Turns a failed read into a verdict. A lock held elsewhere says nothing about the
// file, so it must not get the file moved aside.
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
      return {Verdict::NotAStore, fmt::format("cannot be read ({})", failed.message)};
  }
}

}  // namespace

Inspection Inspect(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(file, error))) return {Verdict::Blank, {}};

  sqlite::Result result;
  sqlite::Database db = sqlite::Open(file, SQLITE_OPEN_READONLY, result);
  if (!db) return {Verdict::NotAStore, fmt::format("cannot be opened ({})", result.message)};
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  // The integrity check reads every page first, so what follows reads sound data.
  std::string integrity;
  result = sqlite::QueryText(db.get(), "PRAGMA integrity_check(1)", integrity);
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
