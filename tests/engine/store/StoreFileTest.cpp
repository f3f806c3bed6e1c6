// Files at the store's path that the store did not write, or that are damaged.
#include "engine/store/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/store/StoreTestSupport.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::string OurHeader(int version) {
  return fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {};", store_file::kApplicationId, version);
}

// A valid store of many records, all in the main file (rollback journal), so pages can be damaged.
void BuildLargeStore(const fs::path& file) {
  test::BuildDatabase(
      file, fmt::format("{}; {} WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO records SELECT 'key' || i, i FROM n;",
                        store_file::kRecordsTableSql, OurHeader(store_file::kSchemaVersion)));
}

void Overwrite(const fs::path& file, size_t offset, size_t length) {
  std::string bytes = test::ReadBytes(file);
  ASSERT_GE(bytes.size(), offset + length);
  bytes.replace(offset, length, std::string(length, '\xab'));
  test::WriteBytes(file, bytes);
}

struct BadFile {
  const char* what;
  std::function<void(const fs::path&)> build;
  const char* reason;  // a fragment of the error line
};

const BadFile kBadFiles[] = {
    {"a text file", [](const fs::path& f) { test::WriteBytes(f, "best=40\n"); }, "is not an SQLite database"},
    {"a damaged header",
     [](const fs::path& f) {
       BuildLargeStore(f);
       Overwrite(f, 16, 84);
     },
     "is not an SQLite database"},
    {"a damaged schema page",
     [](const fs::path& f) {
       BuildLargeStore(f);
       Overwrite(f, 100, 400);
     },
     "is a damaged SQLite database"},
    {"damaged pages",
     [](const fs::path& f) {
       BuildLargeStore(f);
       Overwrite(f, 2 * 4096, 4096);
     },
     "fails SQLite's integrity check"},
    {"another application's database",
     [](const fs::path& f) {
       test::BuildDatabase(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
     },
     "of something else"},
    {"a records table without our id",
     [](const fs::path& f) { test::BuildDatabase(f, "CREATE TABLE records(key TEXT PRIMARY KEY, value INTEGER);"); },
     "of something else"},
    {"our id without a records table",
     [](const fs::path& f) {
       test::BuildDatabase(f, OurHeader(store_file::kSchemaVersion) + "CREATE TABLE other(x);");
     },
     "has no records table"},
    {"our id with records of another layout",
     [](const fs::path& f) {
       test::BuildDatabase(f, OurHeader(store_file::kSchemaVersion) + "CREATE TABLE records(key TEXT, value TEXT);");
     },
     "another layout"},
    {"our id at a version never written",
     [](const fs::path& f) { test::BuildDatabase(f, OurHeader(0) + store_file::kRecordsTableSql + ";"); },
     "schema version 0"},
};

TEST(StoreFile, AFileThatIsNotAStoreIsMovedAsideUntouchedAndAFreshStoreStarted) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.what);
    TempFolder folder;
    fs::path file = folder / "store.sqlite";
    bad.build(file);
    std::string original = test::ReadBytes(file);

    ErrorCapture errors;
    {
      Store store(file);
      EXPECT_TRUE(store.All().empty());
      store.SetInt("7Percentage", 40);
    }
    std::vector<fs::path> aside = test::AsideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadBytes(aside[0]), original);
    ASSERT_EQ(errors.Lines().size(), 1u);
    const std::string& line = errors.Lines()[0];
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find(file.string() + ":"), std::string::npos) << line;
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
    EXPECT_NE(line.find(bad.reason), std::string::npos) << line;

    errors.Clear();
    EXPECT_EQ(Store(file).GetInt("7Percentage"), 40);
    EXPECT_TRUE(errors.Lines().empty()) << "the fresh store is a valid store";
  }
}

// A folder at the path is nobody's broken save: it stays exactly where it is.
TEST(StoreFile, AFolderInTheWayIsLeftAsItIs) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  fs::create_directory(file);
  test::WriteBytes(file / "keep.txt", "mine");
  ErrorCapture errors;
  Store store(file);
  store.SetInt("k", 1);
  EXPECT_EQ(store.GetInt("k"), 1);
  EXPECT_TRUE(test::AsideFiles(file).empty());
  EXPECT_EQ(test::ReadBytes(file / "keep.txt"), "mine");
  ASSERT_EQ(errors.Lines().size(), 1u);
  EXPECT_TRUE(errors.Contains("is a folder"));
  EXPECT_TRUE(errors.Contains("in memory only"));
}

// A FIFO at the path would block SQLite's open for ever (until another
// process writes to it): it is left as it is, and the session keeps its records in memory.
TEST(StoreFile, AFifoInTheWayIsNeverOpened) {
  TempFolder folder;
  const fs::path file = folder / "store.sqlite";
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  ErrorCapture errors;
  alarm(20);  // a hang ends the test program instead of the whole run's time limit
  {
    Store store(file);
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k"), 1);
  }
  alarm(0);
  EXPECT_TRUE(fs::is_fifo(file));
  EXPECT_TRUE(test::AsideFiles(file).empty());
  ASSERT_EQ(errors.Lines().size(), 1u) << fmt::format("{}", fmt::join(errors.Lines(), "\n"));
  EXPECT_TRUE(errors.Contains("is not a regular file"));
  EXPECT_TRUE(errors.Contains("in memory only"));
}

// The write-ahead log may hold a file's latest content: it must go aside with its file, and
// must not be taken up by the fresh store.
TEST(StoreFile, TheWriteAheadLogGoesAsideWithItsFile) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  {
    test::RawDatabase source(folder / "source.sqlite");
    ASSERT_EQ(source.Execute(
                  "PRAGMA journal_mode = WAL; CREATE TABLE scores(points INTEGER); INSERT INTO scores VALUES(42);"),
              SQLITE_OK);
    // Copied while open, so the table lives only in the copied log.
    fs::copy_file(folder / "source.sqlite", file);
    fs::copy_file(folder / "source.sqlite-wal", folder / "store.sqlite-wal");
  }
  ErrorCapture errors;
  {
    Store store(file);
    EXPECT_EQ(errors.Lines().size(), 1u);
    store.SetInt("k", 1);
  }
  std::vector<fs::path> aside = test::AsideFiles(file);
  ASSERT_EQ(aside.size(), 1u);
  {
    test::RawDatabase kept(aside[0], SQLITE_OPEN_READONLY);
    EXPECT_EQ(kept.Column("SELECT points FROM scores"), std::vector<std::string>{"42"});
  }
  errors.Clear();
  Store reopened(file);
  EXPECT_EQ(reopened.All(), (std::map<std::string, int>{{"k", 1}}));
  EXPECT_TRUE(errors.Lines().empty());
}

TEST(StoreFile, EachBadFileGetsItsOwnPlaceAside) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  ErrorCapture errors;
  for (const char* text : {"first", "second", "third"}) {
    test::WriteBytes(file, text);
    Store store(file);
  }
  std::vector<fs::path> aside = test::AsideFiles(file);
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const fs::path& p : aside) contents.push_back(test::ReadBytes(p));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second", "third"}));
}

// A place aside whose log is left from before is taken as used: the moved file
// must not pick up somebody else's write-ahead log.
TEST(StoreFile, APlaceAsideWithALeftoverLogIsNotReused) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> taken;
  for (std::time_t t = now; t <= now + 2; ++t) {  // the move happens within these seconds
    taken.push_back(file.string() + fmt::format(".bad-{:%Y%m%d-%H%M%S}", fmt::gmtime(t)));
    test::WriteBytes(taken.back().string() + "-wal", "someone else's log");
  }
  test::WriteBytes(file, "not a store");
  ErrorCapture errors;
  Store(file).SetInt("k", 1);
  const std::vector<fs::path> aside = test::AsideFiles(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(test::ReadBytes(aside[0]), "not a store");
  for (const fs::path& p : taken) EXPECT_NE(aside[0], p);
}

TEST(StoreFile, AStoreOfANewerSchemaIsLeftAsItIs) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  Store(file).SetInt("7Percentage", 90);
  test::BuildDatabase(file, OurHeader(store_file::kSchemaVersion + 1));
  std::string original = test::ReadBytes(file);

  ErrorCapture errors;
  {
    Store store(file);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(errors.Contains("newer version"));
    EXPECT_TRUE(errors.Contains("in memory only"));
    store.SetInt("7Percentage", 95);
    EXPECT_EQ(store.GetInt("7Percentage"), 95);
  }
  EXPECT_EQ(test::ReadBytes(file), original);
  EXPECT_TRUE(test::AsideFiles(file).empty());
  EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST(StoreFile, AnEmptyFileBecomesAStore) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  test::WriteBytes(file, "");
  ErrorCapture errors;
  Store(file).SetInt("k", 3);
  EXPECT_EQ(Store(file).GetInt("k"), 3);
  EXPECT_TRUE(errors.Lines().empty());
  EXPECT_TRUE(test::AsideFiles(file).empty());
}

// A lock held elsewhere says nothing about the file: it stays where it is.
TEST(StoreFile, AFileLockedByAnotherProcessIsNotMovedAside) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  test::BuildDatabase(file, "CREATE TABLE scores(points INTEGER);");
  test::RawDatabase other(file);
  ASSERT_EQ(other.Execute("BEGIN EXCLUSIVE; INSERT INTO scores VALUES(1);"), SQLITE_OK);

  ErrorCapture errors;
  Store store(file);
  ASSERT_EQ(errors.Lines().size(), 1u);
  EXPECT_TRUE(errors.Contains("in use by another process"));
  EXPECT_TRUE(test::AsideFiles(file).empty());
  store.SetInt("k", 2);
  EXPECT_EQ(store.GetInt("k"), 2);
}

// A write cut short in rollback-journal mode leaves a hot journal; opening the
// file normally rolls it back. It is a valid store, not a damaged one.
TEST(StoreFile, AHotJournalIsRolledBackAndTheStoreKept) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  BuildLargeStore(file);
  const pid_t child = fork();
  if (child == 0) {
    // Spills changed pages into the file itself (a one-page cache), then dies mid-transaction.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const char* sql = "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1; BEGIN; UPDATE records SET value = -value;";
    _exit(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(test::SizeOrZero(fs::path(file.string() + "-journal")), 0u) << "the journal is hot";

  ErrorCapture errors;
  Store store(file);
  EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
  EXPECT_TRUE(test::AsideFiles(file).empty());
  EXPECT_EQ(store.All().size(), 3000u);
  EXPECT_EQ(store.GetInt("key7"), 7) << "the cut-short write is undone";
}

// Commits `sql` to the store's log in a child process that dies before closing,
// as a crash or a power cut leaves it: the records are in the -wal file alone.
void CrashAfterCommitting(const fs::path& file, const std::string& sql) {
  const pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    _exit(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Runs `check` in a child process that cannot override file permissions (as
// root, it becomes nobody); a non-empty result is a failure message.
void WithoutPrivileges(const std::function<std::string()>& check) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string result;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      result = "cannot drop privileges";
    if (result.empty()) result = check();
    if (::write(ends[1], result.data(), result.size()) < 0) _exit(3);
    _exit(0);
  }
  close(ends[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(message, "");
}

// The folder as the unprivileged child sees it: its own when `writable`.
void PrepareFolder(const fs::path& folder, bool writable) {
  if (geteuid() == 0 && writable) {
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(folder.c_str(), writable ? 0755 : 0555), 0);
}

// Opens `file` where it may not be written, as the unprivileged child: the
// `records` on disk are read, a change is kept for the session only, and one
// error line says so. Empty when all of that holds, else what did not.
std::string ReadOnlySession(const fs::path& file, const std::vector<std::pair<std::string, int>>& records) {
  ErrorCapture errors;
  Store store(file);
  for (const auto& [key, value] : records)
    if (store.GetInt(key) != value) return fmt::format("{} was not read ({} records)", key, store.All().size());
  store.SetInt("7Percentage", 55);
  if (store.GetInt("7Percentage") != 55) return "the session does not keep records in memory";
  if (errors.Lines().size() != 1 || !errors.Contains("kept in memory"))
    return "expected one error line, got " + std::to_string(errors.Lines().size());
  return {};
}

// Neither a file the player may not read nor a folder they may not write says
// anything about the save: it stays where it is, what can be read is read,
// and the session runs in memory.
TEST(StoreFile, AFileThatCannotBeUsedNowIsLeftAsItIsAndReadIfItCanBe) {
  {
    SCOPED_TRACE("a file it may not read");
    TempFolder folder;
    fs::path file = folder / "store.sqlite";
    Store(file).SetInt("7Percentage", 40);
    const std::string original = test::ReadBytes(file);
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    PrepareFolder(folder.Path(), true);
    WithoutPrivileges([&]() -> std::string {
      ErrorCapture errors;
      Store store(file);
      store.SetInt("k", 1);
      if (store.GetInt("k") != 1) return "the session does not keep records in memory";
      if (errors.Lines().size() != 1 || !errors.Contains("left as it is")) return "expected one error line";
      return {};
    });
    EXPECT_TRUE(test::AsideFiles(file).empty());
    EXPECT_EQ(test::ReadBytes(file), original);
  }
  {
    SCOPED_TRACE("a read-only folder");
    TempFolder folder;
    fs::path file = folder / "store.sqlite";
    {
      Store store(file);
      store.SetInt("7Percentage", 40);
      store.SetInt("7CrownCount", 2);
    }
    ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "closed cleanly";
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    PrepareFolder(folder.Path(), false);
    WithoutPrivileges([&] { return ReadOnlySession(file, {{"7Percentage", 40}, {"7CrownCount", 2}}); });
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    EXPECT_TRUE(test::AsideFiles(file).empty());
    test::RawDatabase reader(file, SQLITE_OPEN_READONLY);
    EXPECT_EQ(reader.Column("SELECT value FROM records WHERE key = '7Percentage'"), std::vector<std::string>{"40"});
  }
  {
    SCOPED_TRACE("a store without a log in a read-only folder");
    TempFolder folder;
    fs::path file = folder / "store.sqlite";
    Store(file).SetInt("7Percentage", 40);
    {
      test::RawDatabase db(file);
      ASSERT_EQ(db.Execute("PRAGMA journal_mode = DELETE"), SQLITE_OK);
    }
    const std::string original = test::ReadBytes(file);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    PrepareFolder(folder.Path(), false);
    WithoutPrivileges([&] { return ReadOnlySession(file, {{"7Percentage", 40}}); });
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    EXPECT_TRUE(test::AsideFiles(file).empty());
    EXPECT_EQ(test::ReadBytes(file), original);
  }
  {
    SCOPED_TRACE("a log left by a crash, in a read-only folder");
    TempFolder folder;
    fs::path file = folder / "store.sqlite";
    Store(file).SetInt("7Percentage", 40);
    CrashAfterCommitting(file,
                         "UPDATE records SET value = 70 WHERE key = '7Percentage'; "
                         "INSERT INTO records VALUES('7CrownCount', 2);");
    // Its shared-memory file went (a reboot, a copy of the folder): a reader would have to make one.
    fs::remove(file.string() + "-shm");
    const std::string original = test::ReadBytes(file), log = test::ReadBytes(file.string() + "-wal");
    ASSERT_FALSE(log.empty());
    PrepareFolder(folder.Path(), false);
    WithoutPrivileges([&] { return ReadOnlySession(file, {{"7Percentage", 70}, {"7CrownCount", 2}}); });
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    EXPECT_EQ(test::ReadBytes(file), original);
    EXPECT_EQ(test::ReadBytes(file.string() + "-wal"), log);
  }
}

// A disk with no room left: what the store holds is still read, the session's
// records wait in memory, and they are written as soon as there is room again.
TEST(StoreFile, AFullDiskHidesNoRecordAndLosesNoneWonLater) {
  test::SmallDisk disk(512 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small disk here (needs the right to mount)";
  fs::path file = disk / "store.sqlite";
  {
    Store store(file);
    store.SetInt("7Percentage", 40);
    store.SetInt("7CrownCount", 2);
  }
  {
    SCOPED_TRACE("full when the game starts");
    disk.Fill(12 * 1024);
    EXPECT_EQ(ReadOnlySession(file, {{"7Percentage", 40}, {"7CrownCount", 2}}), "");
    ErrorCapture errors;
    Store store(file);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(errors.Contains("saved once it can be written")) << errors.Lines()[0];
    store.SetInt("7DiamondCount", 9);
    EXPECT_FALSE(store.Flush());
    disk.Free();
    EXPECT_TRUE(store.Flush());
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_TRUE(errors.Contains("records are being saved again"));
  }
  {
    SCOPED_TRACE("full while playing");
    ErrorCapture errors;
    Store store(file);
    ASSERT_EQ(store.GetInt("7Percentage"), 40);
    ASSERT_TRUE(store.Flush());
    disk.Fill(0);
    store.SetInt("7Percentage", 100);
    store.SetInt("7_Perfect_HasCrown", 1);
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(errors.Contains("records are not being saved"));
    disk.Free();
    EXPECT_TRUE(store.Flush());
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_TRUE(errors.Contains("records are being saved again"));
  }
  EXPECT_EQ(Store(file).All(),
            (std::map<std::string, int>{
                {"7Percentage", 100}, {"7CrownCount", 2}, {"7DiamondCount", 9}, {"7_Perfect_HasCrown", 1}}));
}

}  // namespace
}  // namespace vx
