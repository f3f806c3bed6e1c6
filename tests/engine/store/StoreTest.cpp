#include "engine/store/Store.h"

#include "engine/core/Log.h"
#include "engine/store/StoreTestSupport.h"

#include <chrono>
#include <climits>
#include <optional>
#include <thread>

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

struct Record {
  std::string key;
  int value;
};

// Keys as the game forms them, and keys that would break SQL built from text.
const std::vector<Record> kRecords = {
    {"7Percentage", 40},
    {"7Percentage", 70},  // written again: the later value wins
    {"-2DiamondCount", 3},
    {"7_Perfect_HasCrown", 1},
    {"", 5},
    {"'); DROP TABLE records; --", 11},
    {"关卡 ключ", -1},
    {std::string("nul\0inside", 10), 9},
    {"max", INT_MAX},
    {"min", INT_MIN},
    {"zero", 0},  // writing 0 creates the key, though an absent key reads 0 too
};

std::map<std::string, int> Expected() {
  std::map<std::string, int> out;
  for (const Record& r : kRecords) out[r.key] = r.value;
  return out;
}

TEST(Store, RecordsReadBackInTheSameSessionAndAfterReopening) {
  TempFolder folder;
  ErrorCapture errors;
  {
    Store store(folder / "store.sqlite");
    for (const Record& r : kRecords) {
      // An empty key as a default view, which has no data pointer at all.
      store.SetInt(r.key.empty() ? std::string_view() : std::string_view(r.key), r.value);
      EXPECT_EQ(store.GetInt(r.key), r.value) << r.key;
    }
    EXPECT_EQ(store.All(), Expected());
  }
  Store reopened(folder / "store.sqlite");
  EXPECT_EQ(reopened.All(), Expected());
  for (const auto& [key, value] : Expected()) {
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    EXPECT_EQ(reopened.GetInt(key), value) << key;
  }
  EXPECT_FALSE(reopened.HasKey("3Percentage"));
  EXPECT_EQ(reopened.GetInt("3Percentage"), 0);
  EXPECT_FALSE(reopened.HasKey("7percentage")) << "keys are case-sensitive";
  EXPECT_EQ(reopened.File(), folder / "store.sqlite");
  EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
}

TEST(Store, CreatesMissingParentFolders) {
  TempFolder folder;
  fs::path file = folder / "a" / "b" / "store.sqlite";
  {
    Store store(file);
    store.SetInt("k", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(Store(file).GetInt("k"), 1);
}

// The game raises its records every frame of a lost run; equal values must not reach SQLite.
TEST(Store, RewritingAnEqualValueRunsNoSql) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  Store store(file);
  store.SetInt("7Percentage", 40);
  ASSERT_TRUE(store.Flush());

  ErrorCapture errors;
  test::RawDatabase other(file);
  ASSERT_EQ(other.Execute("BEGIN IMMEDIATE"), SQLITE_OK);
  // With the write lock held elsewhere any commit would wait out the busy timeout and fail.
  for (int frame = 0; frame < 100; ++frame) store.SetInt("7Percentage", 40);
  EXPECT_TRUE(store.Flush()) << "nothing was queued";
  EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
  EXPECT_EQ(store.GetInt("7Percentage"), 40);
}

TEST(Store, FlushFoldsTheLogIntoTheFileItself) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  Store store(file);
  store.SetInt("7Percentage", 40);
  store.Flush();
  EXPECT_EQ(test::SizeOrZero(folder / "store.sqlite-wal"), 0u);

  // The main file alone, without its log, now holds the record.
  fs::copy_file(file, folder / "copy.sqlite");
  test::RawDatabase copy(folder / "copy.sqlite", SQLITE_OPEN_READONLY);
  EXPECT_EQ(copy.Column("SELECT value FROM records WHERE key = '7Percentage'"), std::vector<std::string>{"40"});
}

// Every read and write of a store that has no usable file, after it said so.
void ExpectWorksInMemory(Store& store) {
  store.SetInt("7Percentage", 40);
  store.SetInt("7Percentage", 55);
  store.SetInt("7CrownCount", 2);
  store.Flush();
  EXPECT_EQ(store.GetInt("7Percentage"), 55);
  EXPECT_TRUE(store.HasKey("7CrownCount"));
  std::map<std::string, int> all = store.All();
  EXPECT_EQ(all["7Percentage"], 55);
  EXPECT_EQ(all["7CrownCount"], 2);
}

TEST(Store, WithoutAUsableFolderKeepsRecordsInMemoryAndSaysSoOnce) {
  TempFolder folder;
  test::WriteBytes(folder / "not-a-folder", "x");
  fs::path file = folder / "not-a-folder" / "store.sqlite";
  ErrorCapture errors;
  Store store(file);
  ExpectWorksInMemory(store);
  ASSERT_EQ(errors.Lines().size(), 1u);
  EXPECT_TRUE(errors.Contains(file.string()));
  EXPECT_TRUE(errors.Contains("kept in memory"));
}

// A lock held elsewhere past the busy timeout (or a full disk) stops saving for
// a while: the records stay in memory and are written once the file takes them,
// with one line when saving stops and one when it works again.
TEST(Store, AWriteThatFailsIsTriedAgainUntilTheRecordsAreOnDisk) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  ErrorCapture errors;
  Store store(file);
  store.SetInt("before", 1);
  ASSERT_TRUE(store.Flush());
  {
    test::RawDatabase other(file);
    ASSERT_EQ(other.Execute("BEGIN IMMEDIATE"), SQLITE_OK);
    store.SetInt("7Percentage", 40);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.Flush()) << "the file is locked";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "a flush waits one busy timeout";
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(errors.Contains(file.string()));
    EXPECT_TRUE(errors.Contains("records are not being saved"));
    // Later wins while saving fails are kept, and said nothing more about.
    store.SetInt("3Percentage", 100);
    store.SetInt("3_Perfect_HasCrown", 1);
    EXPECT_EQ(store.GetInt("3Percentage"), 100);
    EXPECT_EQ(errors.Lines().size(), 1u);
  }
  // With the lock gone a retry gets through, without anyone asking for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<std::string> saved;
  while (std::chrono::steady_clock::now() < deadline) {
    saved =
        test::RawDatabase(file, SQLITE_OPEN_READONLY).Column("SELECT key || '=' || value FROM records ORDER BY key");
    if (saved.size() == 4) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(saved, (std::vector<std::string>{"3Percentage=100", "3_Perfect_HasCrown=1", "7Percentage=40", "before=1"}));
  EXPECT_TRUE(store.Flush());
  ASSERT_EQ(errors.Lines().size(), 2u);
  EXPECT_NE(errors.Lines()[1].find("records are being saved again"), std::string::npos) << errors.Lines()[1];
}

// A lock that outlasts the session: closing tries once more, says what was
// lost in one line, and does not hang.
TEST(Store, ClosingWhileTheFileIsLockedEndsWithinSecondsAndSaysWhatWasLost) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  ErrorCapture errors;
  test::RawDatabase other(file);
  const auto start = std::chrono::steady_clock::now();
  {
    Store store(file);
    ASSERT_EQ(other.Execute("BEGIN IMMEDIATE"), SQLITE_OK);
    store.SetInt("7Percentage", 40);
    store.SetInt("7CrownCount", 2);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  ASSERT_EQ(errors.Lines().size(), 2u) << errors.Lines().front();
  EXPECT_NE(errors.Lines()[0].find("not being saved"), std::string::npos) << errors.Lines()[0];
  EXPECT_NE(errors.Lines()[1].find("2 changed records could not be saved"), std::string::npos) << errors.Lines()[1];
}

// A replay starts from its saved records, which may be many: one transaction.
TEST(Store, ManyRecordsSetTogetherAreOneTransaction) {
  TempFolder folder;
  fs::path file = folder / "store.sqlite";
  std::map<std::string, int> records;
  for (int i = 0; i < 100000; ++i) records[fmt::format("key{}", i)] = i;
  {
    Store store(file);
    store.SetInt("key7", 7);  // already so: not written again
    const auto start = std::chrono::steady_clock::now();
    store.SetInts(records);
    EXPECT_EQ(store.GetInt("key99999"), 99999);
    ASSERT_TRUE(store.Flush());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  test::RawDatabase reader(file, SQLITE_OPEN_READONLY);
  EXPECT_EQ(reader.Column("SELECT count(*) FROM records"), std::vector<std::string>{"100000"});
  EXPECT_EQ(Store(file).All(), records);
}

class DefaultPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) saved_.emplace_back(name, Read(name));
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
  }
  static void Set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

 private:
  static std::optional<std::string> Read(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static constexpr const char* kNames[] = {"VORNEX_STORE", "XDG_DATA_HOME", "HOME"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultPathTest, FollowsTheEnvironmentInOrder) {
  struct Case {
    const char* store;
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/games/mine.sqlite", "/data", "/home/p", "/games/mine.sqlite"},
      {"", "/data", "/home/p", "/data/vornex/store.sqlite"},
      {nullptr, "/data", "/home/p", "/data/vornex/store.sqlite"},
      {nullptr, "relative/data", "/home/p", "/home/p/.local/share/vornex/store.sqlite"},
      {nullptr, "", "/home/p", "/home/p/.local/share/vornex/store.sqlite"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/vornex/store.sqlite"},
  };
  for (const Case& c : cases) {
    Set("VORNEX_STORE", c.store);
    Set("XDG_DATA_HOME", c.dataHome);
    Set("HOME", c.home);
    EXPECT_EQ(Store::DefaultPath(), fs::path(c.expected)) << "VORNEX_STORE=" << (c.store ? c.store : "(unset)")
                                                          << " XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)");
    // The data folder (the quality level's too) follows the XDG rules alone; $VORNEX_STORE moves only the store.
    if (!c.store || !*c.store) EXPECT_EQ(Store::DataFolder(), fs::path(c.expected).parent_path());
  }
  Set("VORNEX_STORE", "/games/mine.sqlite");
  Set("XDG_DATA_HOME", "/data");
  EXPECT_EQ(Store::DataFolder(), fs::path("/data/vornex"));
}

}  // namespace
}  // namespace vx
