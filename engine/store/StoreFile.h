// What lies at a store's path, judged without changing it, and moving a file
// that is not a valid store out of the way. Internal to engine/store.
//
// A valid store is an SQLite file whose header carries our application id and
// schema version and whose `records` table is exactly kRecordsTableSql. Judged
// "not a valid store", and moved aside: a file that is not an SQLite database
// (text, a damaged header), one that fails SQLite's integrity check, an SQLite
// file of anything else (another application id, or tables without ours), and
// a file with our id but an unknown older version or a `records` table of
// another layout. Only what the file holds can earn that: a file that cannot
// be read now (no permission, disk full, a read-only folder, a folder in its
// place) says nothing about its content and is left as it is. A file of a
// newer schema is a valid store of a newer game: it is left exactly as it is.
#pragma once

#include "engine/store/Sqlite.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vx::store_file {

inline constexpr int32_t kApplicationId = 0x56585354;  // "VXST", in the database header
inline constexpr int kSchemaVersion = 1;               // PRAGMA user_version of this layout
// The store's one table, as SQLite keeps its definition. STRICT and the CHECK keep
// every value a 32-bit integer, whoever writes the file.
inline constexpr const char* kRecordsTableSql =
    "CREATE TABLE records(key TEXT PRIMARY KEY NOT NULL, "
    "value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)) STRICT, WITHOUT ROWID";
// How long a call waits for another process's lock before it gives up.
inline constexpr int kBusyTimeoutMs = 1000;

enum class Verdict {
  Store,      // a valid store of this schema
  Blank,      // nothing to keep: no file yet, or an SQLite file without any table (an empty file)
  Newer,      // a store of a newer schema: not ours to change
  Locked,     // another process holds a lock on it: not ours to judge
  Unusable,   // cannot be opened or read now (permissions, I/O, a folder): not ours to judge
  NotAFile,   // a FIFO, a device or a socket: opening it could block for ever, so nothing touches it
  NotAStore,  // its content is not a store; `reason` says what was wrong
};

struct Inspection {
  Verdict verdict = Verdict::Blank;
  std::string reason;         // for NotAStore, Unusable and Locked, a phrase to follow the file's name
  int64_t schemaVersion = 0;  // the file's PRAGMA user_version, when it could be read
};

// Reads `file` through a read-only connection; nothing on disk changes, except
// that a hot rollback journal (a write cut short) is rolled back, as any
// normal open of the file would.
Inspection Inspect(const std::filesystem::path& file);

// Every record of `file` through a read-only connection (for a file that
// cannot be written this session), or an error; never changes the file.
sqlite::Result ReadRecordsOnly(const std::filesystem::path& file, std::vector<std::pair<std::string, int>>& records);

// Every record through an open connection.
sqlite::Result ReadRecords(sqlite3* db, std::vector<std::pair<std::string, int>>& records);

// Lays out a blank file as a store of this schema, in one transaction.
sqlite::Result CreateSchema(sqlite3* db);

// Renames `file`, with its -wal, -shm and -journal companions (the write-ahead log
// may hold the file's latest content), to `<file>.bad-<UTC date-time>`, with a
// counter if that name is taken: nothing is ever replaced. Returns the new path of
// the main file, or sets `error` (the file may then be partly moved: do not create
// a store at `file` afterwards, or it would take up a stale log).
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace vx::store_file
