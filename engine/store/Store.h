// engine/store — the persistent key-value store: integers by string key, kept in
// an SQLite file in the user's data folder. Reads are served from memory and see
// every write at once; a changed value reaches the disk on a writer thread
// (within milliseconds, never on the caller's frame), and a write that fails
// is tried again until it succeeds or the store closes. A file that is not a
// valid store is moved aside, never overwritten; when no file can be used, the
// store keeps working in memory and says so once in the error log.
// Depends on engine/core (Subsystem, the error log) and SQLite (only in the .cpp
// files). Does not hold anything but int values, delete keys, take part in the
// frame phases, or serve more than one calling thread.
#pragma once

#include "engine/core/Subsystem.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vx {

class StoreWriter;

// A world service: add it with world.AddSubsystem<Store>(path), find it with world.Get<Store>().
class Store final : public Subsystem {
 public:
  // Opens the store at `file`, or creates it and its parent folders. A file whose
  // content is not a valid store is renamed to `<file>.bad-<UTC date-time>` with
  // one error-log line naming both paths, and a fresh store is started in its
  // place. A file that cannot be used now (no permission, a read-only folder, a
  // full disk, a folder at the path) is left as it is: its records are read if
  // they can be and the session keeps them in memory (one error-log line); when
  // every record it holds was read, the session's changes are written to it
  // once it can be opened for writing.
  explicit Store(std::filesystem::path file);
  ~Store() override;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // $VORNEX_STORE, else $XDG_DATA_HOME/vornex/store.sqlite, else
  // ~/.local/share/vornex/store.sqlite (XDG ignores a relative $XDG_DATA_HOME).
  static std::filesystem::path DefaultPath();
  // The player's data folder, which holds the store and the quality level:
  // $XDG_DATA_HOME/vornex (an absolute one), else ~/.local/share/vornex.
  static std::filesystem::path DataFolder();

  // 0 when the key was never written.
  int GetInt(std::string_view key) const;
  // Read back at once; queued for the writer thread, which commits it (fsync'ed)
  // as soon as it can. When the value under `key` is already `value` nothing is
  // queued at all, so writing the same value every frame costs a look-up.
  void SetInt(std::string_view key, int value);
  // Every record of `records` as SetInt would, committed in one transaction.
  void SetInts(const std::map<std::string, int>& records);
  bool HasKey(std::string_view key) const;
  // Waits until everything set so far is on disk and folds the write-ahead log
  // into the store file. Takes at most the busy timeout when the file is locked
  // elsewhere; false when the records could not be written (they stay queued,
  // and in memory), or the store keeps them in memory only.
  bool Flush();
  std::map<std::string, int> All() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  // Hashes string views as well as strings, so a look-up by view allocates nothing.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  std::filesystem::path file_;
  // Every record; the file holds the same unless the store is memory-only.
  std::unordered_map<std::string, int, KeyHash, std::equal_to<>> records_;
  std::unique_ptr<StoreWriter> writer_;  // null when the records live in memory only
};

}  // namespace vx
