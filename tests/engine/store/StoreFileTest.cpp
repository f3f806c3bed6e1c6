// Files at the store's path that the store did not write, or that are damaged.
#include "engine/store/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/store/StoreTestSupport.h"

#include <fmt/format.h>

#include <functional>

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

TEST(StoreFile, AFolderInTheWayIsMovedAside) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  fs::create_directory(file);
  test::WriteBytes(file / "keep.txt", "mine");
  ErrorCapture errors;
  Store(file).SetInt("k", 1);
  std::vector<fs::path> aside = test::AsideFiles(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(test::ReadBytes(aside[0] / "keep.txt"), "mine");
  EXPECT_EQ(errors.Lines().size(), 1u);
  EXPECT_EQ(Store(file).GetInt("k"), 1);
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

}  // namespace
}  // namespace vx
