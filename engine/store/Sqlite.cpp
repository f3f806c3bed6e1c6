#include "engine/store/Sqlite.h"

namespace vx::sqlite {

Result LastError(sqlite3* db, int code) {
  // The extended code names the cause (SQLITE_IOERR_FSYNC, ...); the message says it in words.
  return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

Database Open(const std::filesystem::path& file, int flags, Result& result, const char* vfs) {
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, vfs);
  Database db(raw);  // closes the handle SQLite hands back even on failure
  if (code != SQLITE_OK) {
    result = LastError(db.get(), code);
    return nullptr;
  }
  result = {};
  return db;
}

Statement Prepare(sqlite3* db, std::string_view sql, Result& result) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) {
    result = LastError(db, code);
    return nullptr;
  }
  result = {};
  return statement;
}

Result Execute(sqlite3* db, const char* sql) {
  int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK ? Result{} : LastError(db, code);
}

namespace {
// Steps `sql` to its first row and hands that row to `read`; no row leaves the value as it was.
template <class Read>
Result QueryFirstRow(sqlite3* db, std::string_view sql, Read read) {
  Result result;
  Statement statement = Prepare(db, sql, result);
  if (!statement) return result;
  int code = sqlite3_step(statement.get());
  if (code == SQLITE_ROW) {
    read(statement.get());
    return {};
  }
  return code == SQLITE_DONE ? Result{} : LastError(db, code);
}
}  // namespace

Result QueryInt(sqlite3* db, std::string_view sql, sqlite3_int64& value) {
  return QueryFirstRow(db, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); });
}

Result QueryText(sqlite3* db, std::string_view sql, std::string& value) {
  return QueryFirstRow(db, sql, [&](sqlite3_stmt* row) {
    const unsigned char* text = sqlite3_column_text(row, 0);
    value.assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  });
}

}  // namespace vx::sqlite
