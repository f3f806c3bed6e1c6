// The real vornex given hostile places to write to and read from: every output
// option refuses a FIFO, a folder, a link to a file elsewhere or a device with
// one line and leaves it as it was; a write that fails on the way keeps the old
// file and leaves nothing beside it; output lost on standard output is exit
// status 1; a FIFO in the player's data folder does not hang the window.
// Every hostile path is made in the test's own folder (as root, a device of
// its own too), so no real device is ever a target.
#include "VornexTest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vx::test::Launch;
using vx::test::ReadJson;
using vx::test::ReadText;
using vx::test::Result;
using vx::test::RunVornexBounded;

class OutputPathsRunTest : public vx::test::VornexTest {
 protected:
  std::vector<std::string> RunArgs(std::vector<std::string> more) const {
    std::vector<std::string> args = {"run", "course", "--content", content.string(), "--frames", "2"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(OutputPathsRunTest, EveryOutputOptionRefusesWhatIsNotARegularFileAndLeavesItAlone) {
  fs::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::ofstream(dir / "outside") << "keep me";
  fs::create_symlink(dir / "outside", dir / "link");
  // Root may make a device here (/dev/full's numbers); anyone else cannot
  // replace the real one, so for them it is the target.
  const bool ownDevice = mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  const fs::path device = ownDevice ? dir / "full" : fs::path("/dev/full");
  struct Hostile {
    fs::path path;
    std::string why;
  };
  const Hostile hostile[] = {
      {dir / "fifo", "it is a FIFO"},
      {dir / "folder", "it is a folder"},
      {dir / "folder/", "it names a folder, not a file"},
      {dir / "link", "it is a symbolic link"},
      {device, "it is a device"},
      {dir / "nowhere" / "out.json", "its folder " + (dir / "nowhere").string() + ": No such file or directory"},
  };
  const std::string c = content.string();
  const auto options = [&](const std::string& p) -> std::vector<std::vector<std::string>> {
    return {
        RunArgs({"--report", p}),
        RunArgs({"--record-guides", p}),
        RunArgs({"--screenshot", "1:" + p}),
        {"capture", "course", "X/Y.Z", "--content", c, "--out", p},
        {"schema", "--out", p},
        {"play", "course", "--content", c, "--report", p},
        {"calibrate", "--frames", "1", "--file", p},
        {"edit", "course", "--content", c, "--report", p},
        {"edit", "course", "--content", c, "--screenshot", p},
    };
  };
  // The store is SQLite's to write; a FIFO there would block its open for good.
  {
    const Result r = RunVornexBounded(RunArgs({"--store", (dir / "fifo").string()}), dir, Launch{.timeoutSeconds = 20});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("--store " + (dir / "fifo").string() + " is not a regular file"), std::string::npos) << r.err;
  }
  for (const Hostile& h : hostile) {
    for (const auto& args : options(h.path.string())) {
      std::string line;
      for (const auto& a : args) line += " " + a;
      const Result r = RunVornexBounded(args, dir, Launch{.timeoutSeconds = 20});
      EXPECT_EQ(r.status, 2) << line << "\n" << r.err;
      EXPECT_NE(r.err.find("cannot write " + h.path.string() + ": " + h.why), std::string::npos) << line << "\n"
                                                                                                 << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << "\n" << r.err;
    }
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link")));
  EXPECT_EQ(ReadText(dir / "outside"), "keep me");
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
  std::vector<std::string> made = {"fifo", "folder", "link", "outside", "stderr.txt"};
  if (ownDevice) made.push_back("full");
  std::sort(made.begin(), made.end());
  EXPECT_EQ(Names(), made);  // nothing written beside them either
}

TEST_F(OutputPathsRunTest, AWriteThatFailsOnTheWayKeepsTheOldFileAndSaysWhy) {
  // A file size limit stops a write part way, as a full disk does; the scene
  // written again and the screenshot are far larger than the limit, the
  // error lines far smaller.
  const fs::path out = dir / "old-file";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {RunArgs({"--record-guides", out.string()}),
       "--record-guides: cannot write " + out.string() + ": File too large"},
      {RunArgs({"--screenshot", "1:" + out.string()}),
       "screenshot " + out.string() + " not written: cannot write " + out.string() + ": File too large"},
  };
  for (const Case& c : cases) {
    std::ofstream(out) << "the old file";
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 8192;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);  // the child inherits it: a failed write, not a kill
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result r = RunVornexBounded(c.args, dir, Launch{.timeoutSeconds = 20});
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(r.status, 1) << c.args.back() << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(out), "the old file");
    EXPECT_EQ(Names(), (std::vector<std::string>{"old-file", "stderr.txt"}));
  }
}

TEST_F(OutputPathsRunTest, AFolderThatCannotBeWrittenIsAFailedWrite) {
  const fs::path folder = dir / "read-only";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0555));
  Launch launch;
  // Root writes into any folder: the run is made as "nobody" then.
  if (geteuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run as another user";
    launch.wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    // A checkout in a folder only root may enter (mktemp -d makes one) is out of that user's reach.
    const std::string reach = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups /bin/sh -c 'test -x \"" +
                              std::string(VX_VORNEX_BINARY) + "\" && test -r \"" + (content / "build.json").string() +
                              "\"'";
    if (std::system(reach.c_str()) != 0)
      GTEST_SKIP() << "user nobody cannot reach the program or its content here (a folder only root may enter)";
  }
  const Result r = RunVornexBounded(RunArgs({"--report", (folder / "r.json").string()}), dir, launch);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write the report to " + (folder / "r.json").string() + ": cannot make a file in " +
                       folder.string() + ": Permission denied"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(OutputPathsRunTest, OutputLostOnStandardOutputIsAFailedWrite) {
  const std::vector<std::string> printing[] = {
      RunArgs({}),
      {"types"},
      {"types", "--json"},
      {"schema"},
      {"sample", "--frames", "2"},
      {"--help"},
      {"check", "--no-play", "course", "--content", content.string()},
  };
  for (const auto& args : printing) {
    std::string line;
    for (const auto& a : args) line += " " + a;
    // Opening /dev/full for writing changes nothing on it, whoever runs the test.
    const Result r = RunVornexBounded(args, dir, Launch{.stdoutFile = "/dev/full", .timeoutSeconds = 30});
    EXPECT_EQ(r.status, 1) << line << "\n" << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << line << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << "\n" << r.err;
  }
}

TEST_F(OutputPathsRunTest, AScreenshotTheRunNeverReachesIsNamedAndTheReportStillWritten) {
  // Seconds of game time are only known to be missed once the run is over.
  const Result r = RunVornexBounded(
      RunArgs({"--screenshot", "20s:" + (dir / "late.png").string(), "--report", ReportFile().string()}), dir,
      Launch{.timeoutSeconds = 20});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("screenshot " + (dir / "late.png").string() +
                       " not written: the run ended after frame 1, before it was due"),
            std::string::npos)
      << r.err;
  const auto report = ReadJson(ReportFile());
  ASSERT_EQ(report["screenshots"].size(), 1u);
  EXPECT_EQ(report["screenshots"][0]["written"], false);
  EXPECT_TRUE(report["screenshots"][0]["frame"].is_null());
  EXPECT_FALSE(fs::exists(dir / "late.png"));
}

TEST_F(OutputPathsRunTest, HeadlessPlayKeepsItsFrameLimitAndReport) {
  const Result r = RunVornexBounded(
      {"play", "course", "--content", content.string(), "--frames", "3", "--report", ReportFile().string()}, dir,
      Launch{.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadJson(ReportFile())["frames"], 3);
}

TEST_F(OutputPathsRunTest, FifosInTheDataFolderDoNotHangTheWindow) {
  const fs::path data = dir / "xdg" / "vornex";
  fs::create_directories(data);
  ASSERT_EQ(mkfifo((data / "quality.txt").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((data / "audio-offset.txt").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((data / "language.txt").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((data / "volume.txt").c_str(), 0644), 0);
  Launch launch{.env = {"XDG_DATA_HOME=" + (dir / "xdg").string(), "SDL_VIDEODRIVER=offscreen"}, .timeoutSeconds = 30};
  if (!std::getenv("LP_NUM_THREADS")) launch.env.push_back("LP_NUM_THREADS=2");
  const Result r = RunVornexBounded(
      {"play", "course", "--content", content.string(), "--frames", "5", "--replays", (dir / "replays").string()}, dir,
      launch);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("cannot read quality setting file " + (data / "quality.txt").string() + ": not a regular file"),
            std::string::npos)
      << r.err;
  EXPECT_NE(
      r.err.find("cannot read the audio offset file " + (data / "audio-offset.txt").string() + ": not a regular file"),
      std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("cannot read the language file " + (data / "language.txt").string() + ": not a regular file"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("cannot read the volume file " + (data / "volume.txt").string() + ": not a regular file"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(data / "quality.txt")));
}

}  // namespace
