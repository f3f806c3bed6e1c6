// Writes the store's changed records to its file off the caller's thread, so no
// frame waits for the disk. Internal to engine/store.
//
// Changes wait in a batch; a writer thread commits each batch in one
// transaction as soon as it has one. A commit that fails (a lock held
// elsewhere past the busy timeout, a full disk) keeps the batch and is tried
// again, waiting longer each time, until it succeeds or the store closes: one
// error-log line when saving stops, one when it works again. Without a
// connection (the file could not be opened for writing, though all its records
// were read) each try opens the file first. Closing commits
// what is left. Without threads (the single-threaded web build) the batch is
// committed in the call that made it, with the same retries.
#pragma once

#include "engine/store/StoreConnection.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace vx {

class StoreWriter {
 public:
  StoreWriter(std::filesystem::path file, std::unique_ptr<StoreConnection> connection);
  // Commits what is left (one more try when saving was failing), then ends the thread.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Queues a change; returns at once.
  void Set(std::string_view key, int value);
  // Queues many changes for one transaction.
  void Set(const RecordBatch& records);
  // Commits everything queued so far now (without waiting out a retry's delay)
  // and folds the write-ahead log into the file. Waits for that commit, which
  // may take the busy timeout; false when it failed and records are not on disk.
  bool Flush();

 private:
  using Clock = std::chrono::steady_clock;

  void Run();
  // True when a commit should start now.
  bool Due(Clock::time_point now) const;
  // Commits the batch waiting now; `lock` is held on entry and exit, not during the commit.
  void Commit(std::unique_lock<std::mutex>& lock);
  void CommitInline(std::unique_lock<std::mutex>& lock);

  const std::filesystem::path file_;
  std::mutex connectionMutex_;                   // the connection serves one thread at a time
  std::unique_ptr<StoreConnection> connection_;  // null until the file can be opened

  std::mutex mutex_;  // guards everything below
  std::condition_variable changed_;
  RecordBatch pending_;      // set, not yet committed (a failed batch comes back here)
  uint64_t setCount_ = 0;    // changes queued, ever
  uint64_t savedCount_ = 0;  // of those, how many are on disk
  uint64_t commitsStarted_ = 0;
  uint64_t lastFailedCommit_ = 0;  // the number of the last commit that failed (0: none)
  bool committing_ = false;        // a commit is under way, holding every change up to committingUpTo_
  uint64_t committingUpTo_ = 0;
  bool failing_ = false;  // the last commit failed: retry at retryAt_
  bool urgent_ = false;   // a flush or the close asks for a commit now
  bool stop_ = false;
  Clock::time_point retryAt_;
  Clock::duration retryDelay_;
  std::string lastFailure_;
  std::thread thread_;  // not started without threads
};

}  // namespace vx
