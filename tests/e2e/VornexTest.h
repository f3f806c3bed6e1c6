// What the end-to-end tests of the vornex binary share: the source tree, the
// content folder in it, and a temporary folder of each test's own (ctest runs
// them in parallel), with the runs made there.
#pragma once

#include "VornexProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::test {

// The source tree (VX_SOURCE_DIR, set by the build), or empty when unset.
inline std::filesystem::path SourceRoot() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return source ? std::filesystem::path(source) : std::filesystem::path();
}

// An empty folder "vx-NAME-PID" in the system's temporary folder, made anew.
inline std::filesystem::path FreshDir(std::string name) {
  std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests' names
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vx-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline nlohmann::json ReadJson(const std::filesystem::path& p) { return nlohmann::json::parse(ReadText(p)); }

// Input-script events as the runner reads them (docs/runner.md): a tap (at a
// window point, origin bottom left, when given) and a key, at a step.
inline nlohmann::json Tap(int frame) { return {{"frame", frame}, {"tap", true}}; }
inline nlohmann::json Tap(int frame, const int (&at)[2]) {
  return {{"frame", frame}, {"tap", true}, {"at", {at[0], at[1]}}};
}
inline nlohmann::json Key(int frame, const char* key) { return {{"frame", frame}, {"key", key}}; }

class VornexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = SourceRoot();
    ASSERT_FALSE(root.empty()) << "VX_SOURCE_DIR is not set";
    content = root / "content";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = FreshDir(std::string(test->test_suite_name()) + "-" + test->name());
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // An input script of the content folder.
  std::string Script(const std::string& name) const { return (content / "scripts" / name).string(); }
  std::filesystem::path ReportFile() const { return dir / "report.json"; }

  // `vornex run SCENE --content CONTENT --report REPORT ARGS...` (the test's content folder unless another is
  // given), with the store in `dir`, so the runs of one test share it.
  Result RunScene(const std::string& scene, std::vector<std::string> args,
                  const std::filesystem::path& contentDir = {}) const {
    args.insert(args.begin(), {scene, "--content", (contentDir.empty() ? content : contentDir).string(), "--report",
                               ReportFile().string()});
    return RunVornex(std::move(args), dir);
  }
  // The same, expected to succeed: its report.
  nlohmann::json PlayScene(const std::string& scene, std::vector<std::string> args) const {
    const Result r = RunScene(scene, std::move(args));
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadJson(ReportFile());
  }

  std::filesystem::path root, content, dir;
};

}  // namespace vx::test
