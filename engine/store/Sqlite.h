// Owning handles over the SQLite C API and the few calls the store makes with
// them. Internal to engine/store; nothing outside the module includes sqlite3.h.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vx::sqlite {

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The outcome of a call: SQLite's result code and, on failure, its message.
struct Result {
  int code = SQLITE_OK;
  std::string message;
  bool Ok() const {
    int primary = code & 0xff;  // connections report extended codes
    return primary == SQLITE_OK || primary == SQLITE_DONE || primary == SQLITE_ROW;
  }
};

// Opens `file` with the sqlite3_open_v2 flags (and a VFS other than the default,
// if named); null with the reason on failure.
Database Open(const std::filesystem::path& file, int flags, Result& result, const char* vfs = nullptr);
// Null with the reason on failure.
Statement Prepare(sqlite3* db, std::string_view sql, Result& result);
// Runs statements whose rows, if any, are not needed.
Result Execute(sqlite3* db, const char* sql);
// The first column of the first row of a one-row query (a PRAGMA reading).
Result QueryInt(sqlite3* db, std::string_view sql, sqlite3_int64& value);
Result QueryText(sqlite3* db, std::string_view sql, std::string& value);
// The result of the most recent failed call on `db`, as a Result.
Result LastError(sqlite3* db, int code);

}  // namespace vx::sqlite
