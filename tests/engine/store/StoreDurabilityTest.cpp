// A process killed with SIGKILL gets no chance to flush or close: whatever SetInt
// acknowledged must already be in the file.
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/store/StoreTestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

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

TEST(StoreDurability, AValueIsOnDiskTheMomentSetIntReturns) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  {
    Writer writer(file, [](Store& store, auto acknowledge) {
      store.SetInt("7Percentage", 40);
      store.SetInt("7DiamondCount", 3);
      acknowledge(1);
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
          acknowledge(v);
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

}  // namespace
}  // namespace vx
