// A process killed with SIGKILL gets no chance to flush or close. What the store
// promises it keeps: a record is on disk once Flush returned true for it, and at
// the latest 100 ms after SetInt returned (the writer thread commits at once).
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/store/StoreTestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <thread>

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// A child process that runs `write` on a store at `file`, sending each acknowledged
// value down a pipe; the parent decides when to kill it.
class Writer {
 public:
  template <class Write>
  Writer(const fs::path& file, Write write) {
    int ends[2];
    if (pipe(ends) != 0) ADD_FAILURE() << "pipe failed";
    pid_ = fork();
    if (pid_ == 0) {
      close(ends[0]);
      {
        Store store(file);
        write(store, [&](int32_t acknowledged) {
          if (::write(ends[1], &acknowledged, sizeof acknowledged) != sizeof acknowledged) _exit(2);
        });
      }
      for (;;) pause();  // wait for the kill, never closing anything on the way out
    }
    close(ends[1]);
    read_ = ends[0];
  }
  ~Writer() {
    if (pid_ > 0) KillAndWait();
    close(read_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The next acknowledged value; blocks until there is one. -1 when the child is gone.
  int32_t NextAcknowledged() {
    int32_t value = -1;
    if (::read(read_, &value, sizeof value) != sizeof value) return -1;
    return last_ = value;
  }

  // SIGKILL, then the last value the child acknowledged before it died.
  int32_t KillAndWait() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
    pid_ = -1;
    while (NextAcknowledged() != -1) {
    }
    return last_;
  }

 private:
  pid_t pid_ = -1;
  int read_ = -1;
  int32_t last_ = -1;  // the latest value read from the pipe
};

TEST(StoreDurability, AValueIsOnDiskOnceFlushReturns) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  {
    Writer writer(file, [](Store& store, auto acknowledge) {
      store.SetInt("7Percentage", 40);
      store.SetInt("7DiamondCount", 3);
      if (store.Flush()) acknowledge(1);
    });
    ASSERT_EQ(writer.NextAcknowledged(), 1);
    writer.KillAndWait();
  }
  ErrorCapture errors;
  Store reopened(file);
  EXPECT_EQ(reopened.GetInt("7Percentage"), 40);
  EXPECT_EQ(reopened.GetInt("7DiamondCount"), 3);
  EXPECT_TRUE(errors.Lines().empty());
}

// The win frame sets its four records and goes on playing; nobody flushes.
TEST(StoreDurability, AValueIsOnDiskWithinAHundredMillisecondsOfSetInt) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  const std::map<std::string, int> win = {
      {"7Percentage", 100}, {"7DiamondCount", 10}, {"7CrownCount", 3}, {"7_Perfect_HasCrown", 1}};
  {
    Writer writer(file, [&](Store& store, auto acknowledge) {
      for (const auto& [key, value] : win) store.SetInt(key, value);
      acknowledge(1);
      for (;;) pause();  // playing on, the store still open
    });
    ASSERT_EQ(writer.NextAcknowledged(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    writer.KillAndWait();
  }
  ErrorCapture errors;
  EXPECT_EQ(Store(file).All(), win);
  EXPECT_TRUE(errors.Lines().empty());
}

// Killed at an arbitrary point of a stream of writes, most likely inside a transaction:
// the file stays a valid store holding every acknowledged value (and at most the one
// write that committed before its acknowledgement went out).
TEST(StoreDurability, AKillDuringAStreamOfWritesLosesNothingAcknowledged) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  int32_t floor = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    int32_t last = 0;
    {
      Writer writer(file, [floor](Store& store, auto acknowledge) {
        for (int32_t v = floor + 1;; ++v) {
          store.SetInt("counter", v);
          if (store.Flush()) acknowledge(v);
        }
      });
      // Let a different number of writes through each round before the kill.
      for (int seen = 0; seen < 5 + 7 * round; ++seen) ASSERT_NE(writer.NextAcknowledged(), -1);
      last = writer.KillAndWait();
    }
    ErrorCapture errors;
    Store reopened(file);
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
    int32_t stored = reopened.GetInt("counter");
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1);
    floor = stored;
  }
}

// Dozens of kills at random moments, some between writes and some in the
// middle of one: every acknowledged record of every round is there
// afterwards, every batch set together is there whole or not at all, and the
// file passes SQLite's integrity check each time.
TEST(StoreDurability, KillsAtRandomMomentsLoseNoAcknowledgedRecordAndNeverDamageTheFile) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::map<std::string, int> acknowledged;  // every record any round was told is on disk
  constexpr int kRounds = 30;
  const char* const kBatch[] = {"a", "b", "c"};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    int32_t last = 0;
    {
      // Round r sets batches r-v-a, r-v-b, r-v-c together, moves a shared
      // counter along, and flushes every other step: the steps between are
      // left to the writer thread alone.
      Writer writer(file, [round, &kBatch](Store& store, auto acknowledge) {
        for (int32_t v = 1;; ++v) {
          std::map<std::string, int> batch;
          for (const char* part : kBatch) batch[fmt::format("r{}-{}-{}", round, v, part)] = v;
          store.SetInts(batch);
          store.SetInt("counter", round * 1000000 + v);
          if (v % 2 == 0 && store.Flush()) acknowledge(v);
        }
      });
      const int writes = std::uniform_int_distribution<int>(0, 15)(random);
      for (int seen = 0; seen < writes; ++seen) ASSERT_NE(writer.NextAcknowledged(), -1);
      // Then a pause of up to half a millisecond: the kill lands anywhere in a write.
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 500)(random)));
      last = writer.KillAndWait();
    }
    for (int32_t v = 1; v <= last; ++v)
      for (const char* part : kBatch) acknowledged[fmt::format("r{}-{}-{}", round, v, part)] = v;
    if (!fs::exists(file)) {
      // Killed before its store made the file: only possible before anything was written.
      ASSERT_TRUE(acknowledged.empty());
      continue;
    }
    {
      test::RawDatabase raw(file, SQLITE_OPEN_READONLY);
      EXPECT_EQ(raw.Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    ErrorCapture errors;
    Store reopened(file);
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
    for (const auto& [key, value] : acknowledged) ASSERT_EQ(reopened.GetInt(key), value) << key;
    for (int32_t v = last + 1; v <= last + 3; ++v) {
      int parts = 0;
      for (const char* part : kBatch) parts += reopened.HasKey(fmt::format("r{}-{}-{}", round, v, part));
      EXPECT_TRUE(parts == 0 || parts == 3) << "batch " << v << " is torn: " << parts << " of 3";
    }
    if (last > 0) {
      EXPECT_GE(reopened.GetInt("counter"), round * 1000000 + last);
    }
  }
}

}  // namespace
}  // namespace vx
