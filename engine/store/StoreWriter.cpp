/*
 * Collects changed records in memory and commits them in batches, on a writer thread where there
 * is one and inside the calling method where there is not. Set adds to pending_, Run or
 * CommitInline asks Due whether to start, and Commit takes the whole batch and puts it back if the
 * write fails. Flush matches its wait to a commit by number. mutex_ guards the batch and the
 * counters, connectionMutex_ the connection, and neither is held while the other is being taken.
 */
#include "engine/store/StoreWriter.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace vx {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// No thread is started then, and the joinable() tests below pick the inline path.
constexpr bool kThreaded = false;
#else
constexpr bool kThreaded = true;
#endif

// A lock or a full disk usually clears within seconds; a retry every few
// seconds after that costs nothing the player would notice.
constexpr std::chrono::milliseconds kFirstRetry{100};
constexpr std::chrono::milliseconds kLongestRetry{5000};

}  // namespace

StoreWriter::StoreWriter(std::filesystem::path file, std::unique_ptr<StoreConnection> connection)
    : file_(std::move(file)), connection_(std::move(connection)), retryDelay_(kFirstRetry) {
  if (!connection_) {
    // The store said so when it opened; the first change tries the file at once.
    failing_ = true;
    lastFailure_ = "the file cannot be opened for writing";
    retryAt_ = Clock::now();
  }
  if constexpr (kThreaded) thread_ = std::thread([this] { Run(); });
}

StoreWriter::~StoreWriter() {
  {
    std::unique_lock lock(mutex_);
    stop_ = true;
    urgent_ = true;
    if (!thread_.joinable()) CommitInline(lock);
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (!pending_.empty())
    LogError("store {}: {} changed records could not be saved before it closed ({}); they are lost", file_.string(),
             pending_.size(), lastFailure_);
}

void StoreWriter::Set(std::string_view key, int value) {
  std::unique_lock lock(mutex_);
  pending_.insert_or_assign(std::string(key), value);
  // Counts calls rather than records: a whole batch adds one too. Flush only compares the counts.
  ++setCount_;
  if (thread_.joinable())
    changed_.notify_one();
  else
    CommitInline(lock);
}

void StoreWriter::Set(const RecordBatch& records) {
  if (records.empty()) return;
  std::unique_lock lock(mutex_);
  for (const auto& [key, value] : records) pending_.insert_or_assign(key, value);
  ++setCount_;
  if (thread_.joinable())
    changed_.notify_one();
  else
    CommitInline(lock);
}

bool StoreWriter::Flush() {
  std::unique_lock lock(mutex_);
  const uint64_t target = setCount_;
  if (savedCount_ < target) {
    // The first commit whose outcome answers this flush: the one under way if it
    // holds everything set so far, else the next, which starts now.
    const bool inFlightCovers = committing_ && committingUpTo_ >= target;
    // With commit 7 under way and holding everything up to the target, 7 answers; if something was
    // set after 7 began, only 8 can.
    const uint64_t answering = inFlightCovers ? commitsStarted_ : commitsStarted_ + 1;
    if (!inFlightCovers) urgent_ = true;
    if (thread_.joinable()) {
      changed_.notify_one();
      changed_.wait(lock, [&] { return savedCount_ >= target || lastFailedCommit_ >= answering; });
    } else {
      CommitInline(lock);
    }
  }
  const bool saved = savedCount_ >= target;
  lock.unlock();
  std::lock_guard connection(connectionMutex_);
  if (saved && connection_) {
    sqlite::Result folded = connection_->Checkpoint();
    if (!folded.Ok())
      LogError("store {}: cannot fold its write-ahead log in ({}); every record is still on disk", file_.string(),
               folded.message);
  }
  return saved;
}

// A failing store waits for retryAt_ unless urgent_ skips the delay; an empty batch is never due,
// even when urgent.
bool StoreWriter::Due(Clock::time_point now) const {
  return !pending_.empty() && (!failing_ || urgent_ || now >= retryAt_);
}

void StoreWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (Due(Clock::now())) {
      Commit(lock);
      continue;
    }
    // Tested after Due, so a batch still waiting at the close gets its commit first. If that
    // fails, urgent_ is cleared and retryAt_ lies ahead, so the thread ends here.
    if (stop_) return;
    if (failing_ && !pending_.empty())
      changed_.wait_until(lock, retryAt_);
    else
      changed_.wait(lock);
  }
}

void StoreWriter::CommitInline(std::unique_lock<std::mutex>& lock) {
  // No timer runs here: a batch held back by the delay waits for the next Set, Flush or the close.
  if (Due(Clock::now())) Commit(lock);
}

void StoreWriter::Commit(std::unique_lock<std::mutex>& lock) {
  RecordBatch batch;
  // Leaves pending_ empty, so a Set during the write fills a new batch and upTo stays exact for
  // this one.
  batch.swap(pending_);
  const uint64_t upTo = setCount_;
  const uint64_t number = ++commitsStarted_;
  urgent_ = false;
  committing_ = true;
  committingUpTo_ = upTo;
  lock.unlock();
  sqlite::Result result;
  {
    std::lock_guard connection(connectionMutex_);
    if (!connection_) {
      std::vector<std::pair<std::string, int>> read;  // in memory already, with the session's changes over them
      bool openLater = false;
      connection_ = StoreConnection::Open(file_, read, openLater, true);
    }
    result =
        connection_ ? connection_->Write(batch) : sqlite::Result{SQLITE_CANTOPEN, "it cannot be opened for writing"};
  }
  lock.lock();
  committing_ = false;
  if (result.Ok()) {
    savedCount_ = upTo;
    retryDelay_ = kFirstRetry;
    if (failing_) {
      failing_ = false;
      LogError("store {}: records are being saved again", file_.string());
    }
  } else {
    pending_.merge(batch);  // keeps what was set during the commit: it is newer
    lastFailedCommit_ = number;
    lastFailure_ = result.message;
    retryAt_ = Clock::now() + retryDelay_;
    // The delays run 100, 200, 400, 800, 1600, 3200 and then 5000 ms until a commit succeeds.
    retryDelay_ = std::min<Clock::duration>(retryDelay_ * 2, kLongestRetry);
    if (!failing_) {
      failing_ = true;
      LogError("store {}: records are not being saved ({}); they are kept in memory and saving is tried again",
               file_.string(), result.message);
    }
  }
  changed_.notify_all();
}

}  // namespace vx
