// The one file writer: the bytes land whole or not at all, beside-and-rename
// leaves nothing behind, and nothing but a regular file is ever replaced.
// Every hostile path lives in a folder of the test's own (no device outside it
// is ever a target, even when the tests run as root).
#include "engine/core/FileWrite.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vx {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vx-filewrite-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  // The names in the test's folder, so a leftover temporary file shows.
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(FileWriteTest, WritesANewFileAndReplacesARegularOneKeepingItsPermissions) {
  const fs::path file = dir_ / "report.json";
  const mode_t old = umask(022);
  EXPECT_EQ(WriteFileAtomically(file, "first\n"), "");
  umask(old);
  EXPECT_EQ(Text(file), "first\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));  // 0666 less the umask, not mkstemp's 0600

  fs::permissions(file, fs::perms(0600));
  EXPECT_EQ(WriteFileAtomically(file, std::string(100000, 'x')), "");
  EXPECT_EQ(Text(file), std::string(100000, 'x'));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"report.json"});  // no temporary file stays
  EXPECT_EQ(WriteFileAtomically(file, ""), "");
  EXPECT_EQ(Text(file), "");
}

TEST_F(FileWriteTest, RefusesEverythingButARegularFileAndLeavesItAsItWas) {
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  std::ofstream(dir_ / "outside") << "keep me";
  fs::create_symlink(dir_ / "outside", dir_ / "link");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  struct Case {
    fs::path path;
    std::string why;
  };
  std::vector<Case> cases = {
      {dir_ / "folder", "it is a folder"},
      {dir_ / "folder/", "it names a folder, not a file"},
      {dir_ / "fifo", "it is a FIFO"},
      {dir_ / "link", "it is a symbolic link"},
      {dir_ / "dangling", "it is a symbolic link"},
      {dir_ / "missing" / "file.json", "its folder " + (dir_ / "missing").string() + ": No such file or directory"},
      {dir_ / "outside" / "file.json", "Not a directory"},
  };
  // A device of the test's own (only root may make one): /dev/full's numbers.
  if (mknod((dir_ / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0)
    cases.push_back({dir_ / "full", "it is a device"});
  for (const Case& c : cases) {
    EXPECT_NE(OutputFileProblem(c.path).find(c.why), std::string::npos) << c.path << ": " << OutputFileProblem(c.path);
    EXPECT_NE(WriteFileAtomically(c.path, "new").find(c.why), std::string::npos) << c.path;
  }
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir_ / "folder")));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir_ / "fifo")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "link")));
  EXPECT_EQ(Text(dir_ / "outside"), "keep me");
  if (fs::exists(fs::symlink_status(dir_ / "full"))) {
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dir_ / "full")));
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  // Nothing but what the test made: no temporary file beside any of them.
  std::vector<std::string> made = {"dangling", "fifo", "folder", "link", "outside"};
  if (fs::exists(fs::symlink_status(dir_ / "full"))) {
    made.push_back("full");
    std::sort(made.begin(), made.end());
  }
  EXPECT_EQ(Names(dir_), made);
  EXPECT_EQ(OutputFileProblem(dir_ / "new.json"), "");
  EXPECT_EQ(OutputFileProblem(dir_ / "outside"), "");
}

TEST_F(FileWriteTest, AFailedWriteSaysWhyLeavesTheOldFileAndNoTemporaryOne) {
  const fs::path file = dir_ / "scene.json";
  std::ofstream(file) << "the old scene";
  // A file size limit fails the write part way, as a full disk does.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string why = WriteFileAtomically(file, std::string(100000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(Text(file), "the old scene");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"scene.json"});
}

// `write()` as a user who may not write where root may: root itself runs it in
// a child process as "nobody". What it returned, or "" when it could not run.
std::string AsUser(const std::function<std::string()>& write) {
  if (geteuid() != 0) return write();
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string why = "cannot become nobody";
    if (setgid(65534) == 0 && setuid(65534) == 0) why = write();
    (void)!::write(fds[1], why.data(), why.size());
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(child, nullptr, 0);
  return out;
}

TEST_F(FileWriteTest, AFolderThatCannotBeWrittenIsNamed) {
  const fs::path folder = dir_ / "read-only";
  fs::create_directory(folder);
  std::ofstream(folder / "quality.txt") << "3\n";
  fs::permissions(folder, fs::perms(0555));
  const std::string why = AsUser([&] { return WriteFileAtomically(folder / "quality.txt", "5\n"); });
  EXPECT_EQ(why, "cannot make a file in " + folder.string() + ": Permission denied");
  EXPECT_EQ(Text(folder / "quality.txt"), "3\n");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"quality.txt"});
}

TEST_F(FileWriteTest, StandardOutputThatCannotBeWrittenIsReported) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  dup2(full, STDOUT_FILENO);
  close(full);
  const std::string direct = WriteStandardOutput("a report\n");
  std::printf("buffered\n");
  const std::string buffered = FlushStandardOutput();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  clearerr(stdout);
  EXPECT_EQ(direct, "No space left on device");
  EXPECT_EQ(buffered, "No space left on device");
  EXPECT_EQ(FlushStandardOutput(), "");
}

}  // namespace
}  // namespace vx
