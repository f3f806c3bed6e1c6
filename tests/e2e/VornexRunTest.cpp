// Runs the real vornex binary on content/ and reads its report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Result {
  int status = -1;
  std::string err;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VornexRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("VX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    content = fs::path(source) / "content";
    inputs = fs::path(source) / "tests" / "e2e";
    dir = fs::temp_directory_path() / ("vx-e2e-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs `vornex run ARGS` with its store inside the test folder, never the user's.
  Result Run(std::vector<std::string> args, const fs::path& stdoutFile = "/dev/null") {
    args.insert(args.begin(), {VX_VORNEX_BINARY, "run"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("VORNEX_STORE=", 0) != 0) env.emplace_back(*e);
    env.push_back("VORNEX_STORE=" + (dir / "store.sqlite").string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Result r;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadText(errFile);
    return r;
  }

  fs::path content, inputs, dir;
};

TEST_F(VornexRunTest, PlaysTheDemoSceneWithAnInputScriptAndReportsTheRun) {
  const fs::path report = dir / "report.json";
  const std::vector<std::string> args = {"demo", "--content", content.string(), "--input", (inputs / "demo.input.json").string(),
                                         "--seconds", "2", "--seed", "7", "--object", "Line", "--object", "Finish",
                                         "--trace", "Head/position", "--report", report.string()};
  const Result r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(ReadText(report));
  EXPECT_EQ(j["scene"], "demo");
  EXPECT_EQ(j["buildIndex"], 1);  // after the test course
  EXPECT_EQ(j["frames"], 120);
  EXPECT_EQ(j["fps"], 60);
  EXPECT_EQ(j["seed"], 7);
  EXPECT_EQ(j["quit"], false);
  EXPECT_EQ(j["objects"]["Line"]["position"], Json::parse("[0.0, 0.5, 0.0]"));
  EXPECT_EQ(j["objects"]["Line"]["active"], true);
  EXPECT_EQ(j["objects"]["Finish"]["active"], false);  // inactive objects are still reported
  EXPECT_EQ(j["objects"]["Finish"]["position"], Json::parse("[0.0, 0.0, 22.0]"));
  ASSERT_EQ(j["trace"].size(), 120u);
  EXPECT_EQ(j["trace"][119]["frame"], 119);
  EXPECT_EQ(j["trace"][119]["values"]["Head/position"], Json::parse("[0.0, 0.5, 0.5]"));
  EXPECT_EQ(j["events"], Json::array());
  if (j.contains("storeFile")) {
    EXPECT_EQ(j["storeFile"], (dir / "store.sqlite").string());  // never the user's store
  }
  // The script's call of an object the scene does not have is logged, and the run goes on.
  ASSERT_EQ(j["errors"].size(), 1u);
  EXPECT_EQ(j["errors"][0], "call Nobody/Reverse at frame 90: no object named \"Nobody\"");

  // The same scene, script, frame rate and seed give the same report.
  ASSERT_EQ(Run(args).status, 0);
  EXPECT_EQ(Json::parse(ReadText(report)), j);
}

TEST_F(VornexRunTest, BadScenesAndArgumentsExitNonZeroWithAClearMessage) {
  std::ofstream(dir / "bad.json") << R"({"objects": [{"id": 1, "name": "Box", "components": [{"type": "Nope"}]}]})";
  std::ofstream(dir / "bad.input.json") << R"({"events": [{"frame": 1, "tap": 0}]})";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string c = content.string();
  const Case cases[] = {
      {{(dir / "bad.json").string(), "--content", c}, 1, "bad.json: object 1 \"Box\": unknown component type \"Nope\""},
      {{"nowhere", "--content", c}, 2, "no scene \"nowhere\""},
      {{"demo", "--content", c, "--fps", "0"}, 2, "--fps 0 is out of range"},
      {{"demo", "--content", c, "--set", "Nope.Speed=1"}, 2, "unknown component type \"Nope\""},
      {{"demo", "--content", c, "--tap", "soon"}, 2, "\"soon\" is not a time"},
      {{"demo", "--content", c, "--input", (dir / "bad.input.json").string()}, 2, "events[0]: \"tap\" is true or the number"},
      {{"demo", "--content", c, "--field", "Line"}, 2, "needs the form Object/Type.Field"},
  };
  for (const Case& k : cases) {
    const Result r = Run(k.args);
    EXPECT_EQ(r.status, k.status) << k.args[0] << " " << r.err;
    EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
  }
  EXPECT_NE(Run({"demo", "--content", c, "--frames", "1", "--seconds", "1"}).status, 0);
}

TEST_F(VornexRunTest, ReportGoesToStandardOutputByDefault) {
  const fs::path out = dir / "stdout.json";
  const Result r = Run({"demo", "--content", content.string(), "--frames", "3"}, out);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(ReadText(out));
  EXPECT_EQ(j["frames"], 3);
  EXPECT_NEAR(j["seconds"].get<double>(), 3.0 / 60.0, 1e-6);
}

}  // namespace
