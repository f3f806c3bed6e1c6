// The store's open SQLite file: opening it safely, the durability settings and
// the prepared statements. Internal to engine/store; Store keeps the records in
// memory and calls on this only to read them once and to write changes.
#pragma once

#include "engine/store/Sqlite.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

// Records by key, as written to the file in one transaction.
using RecordBatch = std::map<std::string, int, std::less<>>;

class StoreConnection {
 public:
  // Opens the store at `file`, creating its folder and a fresh store where there
  // is none; a file that is not a valid store is moved aside first (one error-log
  // line naming both paths). Null when the file cannot be used now; the reason
  // has then been logged, once (not at all when `quiet`), and `salvaged` holds
  // what could still be read from the file left in place (all of it, or
  // nothing). `openLater` then says whether opening it again later may give a
  // file to save the session's changes in: only when every record the file
  // holds was read (or there is no file), so that none is overwritten unseen.
  static std::unique_ptr<StoreConnection> Open(const std::filesystem::path& file,
                                               std::vector<std::pair<std::string, int>>& salvaged, bool& openLater,
                                               bool quiet = false);

  // Every record in the file.
  sqlite::Result ReadAll(std::vector<std::pair<std::string, int>>& records);
  // Inserts or replaces every record of `batch` in one transaction, on disk when
  // it returns; on failure none of them is written.
  sqlite::Result Write(const RecordBatch& batch);
  // Folds the write-ahead log into the main file.
  sqlite::Result Checkpoint();

 private:
  StoreConnection(sqlite::Database db, sqlite::Statement upsert);

  sqlite::Database db_;
  sqlite::Result Upsert(std::string_view key, int value);

  sqlite::Statement upsert_;  // ?1 key, ?2 value
};

}  // namespace vx
