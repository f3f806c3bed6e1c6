// Runs the real vornex binary on content/ and reads its report.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::ReadText;
using vx::test::Result;
using vx::test::RunVornex;

// Adds the input-script folder and a short way to run in the test's own folder. The inherited
// `dir` is fresh for each test and removed afterwards, so files written there need no clean-up.
class VornexRunTest : public vx::test::VornexTest {
 protected:
  void SetUp() override {
    VornexTest::SetUp();
    // A failed assertion in the base SetUp leaves only that function, so this line still runs;
    // gtest then skips the test body.
    inputs = root / "tests" / "e2e";
  }

  // Standard output is dropped unless a file is given, so most tests ask for --report and read
  // that. Runs within one test share `dir`: each replaces the last one's stderr.txt, and they use
  // the same store unless the arguments name another.
  Result Run(std::vector<std::string> args, const fs::path& stdoutFile = "/dev/null") {
    return RunVornex(std::move(args), dir, stdoutFile);
  }

  fs::path inputs;
};

TEST_F(VornexRunTest, PlaysTheDemoSceneWithAnInputScriptAndReportsTheRun) {
  const fs::path report = dir / "report.json";
  const std::vector<std::string> args = {"demo",
                                         "--content",
                                         content.string(),
                                         "--input",
                                         (inputs / "demo.input.json").string(),
                                         "--seconds",
                                         "2",
                                         "--seed",
                                         "7",
                                         "--object",
                                         "Line",
                                         "--object",
                                         "Finish",
                                         "--trace",
                                         "Head/position",
                                         "--report",
                                         report.string()};
  const Result r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(ReadText(report));
  EXPECT_EQ(j["scene"], "demo");
  // Counted from 0: the menu is 0, the demo levels 1 to 3, the test course 4. A scene put before
  // this one changes the number.
  EXPECT_EQ(j["buildIndex"], 5);  // after the menu, the three demo levels and the test course
  // Two seconds at 60 frames a second; the trace has one entry a frame, numbered 0 to 119.
  EXPECT_EQ(j["frames"], 120);
  EXPECT_EQ(j["fps"], 60);
  EXPECT_EQ(j["seed"], 7);
  EXPECT_EQ(j["quit"], false);
  EXPECT_EQ(j["objects"]["Line"]["position"], Json::parse("[0.0, 0.5, 0.0]"));
  EXPECT_EQ(j["objects"]["Line"]["active"], true);
  EXPECT_EQ(j["objects"]["Finish"]["active"], false);  // inactive objects are still reported
  EXPECT_EQ(j["objects"]["Finish"]["position"], Json::parse("[0.0, 0.0, 22.0]"));
  // This must stop the test on a wrong size: `j` is const, and reading element 119 of a shorter
  // const array is undefined in nlohmann::json.
  ASSERT_EQ(j["trace"].size(), 120u);
  EXPECT_EQ(j["trace"][119]["frame"], 119);
  EXPECT_EQ(j["trace"][119]["values"]["Head/position"], Json::parse("[0.0, 0.5, 0.5]"));
  EXPECT_EQ(j["events"], Json::array());
  // The key is optional, and operator[] on a const Json must not be given a missing one, hence the
  // check first.
  if (j.contains("storeFile")) {
    EXPECT_EQ(j["storeFile"], (dir / "store.sqlite").string());  // never the user's store
  }
  // The script's call of an object the scene does not have is logged, and the run goes on.
  ASSERT_EQ(j["errors"].size(), 1u);
  EXPECT_EQ(j["errors"][0], "call Nobody/Reverse at frame 90: no object named \"Nobody\"");

  // The same scene, script, frame rate and seed give the same report.
  ASSERT_EQ(Run(args).status, 0);
  // The second run overwrote the same file, but `j` was parsed before that. The whole report is
  // compared, so a value that differs between runs, such as a time of day, would break this.
  EXPECT_EQ(Json::parse(ReadText(report)), j);
}

TEST_F(VornexRunTest, BadScenesAndArgumentsExitNonZeroWithAClearMessage) {
  // Each stream is a temporary, closed at the end of its statement, so the files are complete
  // before a run reads them. All three are valid JSON; what is wrong is a component type, a tap of
  // 0, and a position with one coordinate.
  std::ofstream(dir / "bad.json") << R"({"objects": [{"id": 1, "name": "Box", "components": [{"type": "Nope"}]}]})";
  std::ofstream(dir / "bad.input.json") << R"({"events": [{"frame": 1, "tap": 0}]})";
  std::ofstream(dir / "bad-at.input.json") << R"({"events": [{"frame": 1, "tap": true, "at": [640]}]})";
  // `message` is a part of the expected standard error, not all of it, so a case can leave out
  // text around it, such as the temporary folder's path.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string c = content.string();
  // Status 1 is for the scene file that was found but refused; a scene not found, a bad option or
  // a bad input script gives 2. The seed 18446744073709551616 is 2^64, one more than an unsigned
  // 64-bit number holds.
  const Case cases[] = {
      {{(dir / "bad.json").string(), "--content", c}, 1, "bad.json: object 1 \"Box\": unknown component type \"Nope\""},
      {{"nowhere", "--content", c}, 2, "no scene \"nowhere\""},
      {{"demo", "--content", c, "--fps", "0"}, 2, "--fps: give a whole number from 1 to 1000, not \"0\""},
      {{"demo", "--content", c, "--set", "Nope.Speed=1"}, 2, "unknown component type \"Nope\""},
      {{"demo", "--content", c, "--tap", "soon"}, 2, "\"soon\" is not a time"},
      {{"demo", "--content", c, "--input", (dir / "bad.input.json").string()},
       2,
       "events[0]: \"tap\" is true or the number"},
      {{"demo", "--content", c, "--input", (dir / "bad-at.input.json").string()},
       2,
       "events[0]: \"at\" is a screen position [x, y] in pixels"},
      {{"demo", "--content", c, "--tap", "3@640"}, 2, "the position after @ is X,Y in pixels"},
      {{"demo", "--content", c, "--field", "Line"}, 2, "needs the form Object/Type.Field"},
      // Counts are whole numbers: "-1" once wrapped to 2^64 - 1 frames. The option parser refuses them.
      {{"demo", "--content", c, "--frames", "-1"},
       2,
       "--frames: give a whole number from 0 to 10000000000, not \"-1\""},
      {{"demo", "--content", c, "--seed", "-1"}, 2, "--seed: give a whole number 0 or more, not \"-1\""},
      {{"demo", "--content", c, "--seed", "18446744073709551616"}, 2, "give a whole number 0 or more"},
      {{"demo", "--content", c, "--frames", "99999999999"}, 2, "--frames: give a whole number from 0 to 10000000000"},
      {{"demo", "--content", c, "--tap", "nans"}, 2, "\"nans\" is not a time"},
      {{"demo", "--content", c, "--hold", "2s..1s"}, 2, "the hold ends (1s) before it starts (2s)"},
      {{"demo", "--content", c, "--call", "Line/NoSuchThing@3"},
       2,
       "no component type has an operation \"NoSuchThing\""},
      {{"demo", "--content", c, "--field", "Line/MainLine.mainObjects.Nope"},
       2,
       "MainLine.mainObjects has no field \"Nope\""},
  };
  // EXPECT rather than ASSERT, so one failing case does not hide those after it.
  for (const Case& k : cases) {
    const Result r = Run(k.args);
    EXPECT_EQ(r.status, k.status) << k.args[0] << " " << r.err;
    EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
  }
  // Both options set the run's length, so giving them together is refused. Only the status is
  // checked here.
  EXPECT_EQ(Run({"demo", "--content", c, "--frames", "1", "--seconds", "1"}).status, 2);
}

// Probes and store paths may hold bytes that are not UTF-8 (typed in another
// encoding, or a folder another program made): the report replaces them and
// is still written.
TEST_F(VornexRunTest, TextThatIsNotUtf8DoesNotLoseTheReport) {
  // The bytes FF and FE occur nowhere in valid UTF-8, so each is replaced by itself.
  const std::string bad = "Box\xff\xfe";
  const fs::path report = dir / "latin.report.json";
  // The bad bytes go into a real file name, so the file system must accept names that are not
  // UTF-8. Passing --store also keeps RunVornex from adding its default.
  const fs::path store = dir / ("store-" + bad + ".sqlite");
  const Result r = Run({"demo", "--content", content.string(), "--frames", "2", "--object", bad, "--store",
                        store.string(), "--report", report.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(ReadText(report));
  EXPECT_EQ(j["frames"], 2);
  // EF BF BD is U+FFFD, the replacement character, in UTF-8: two bad bytes give two of them.
  const std::string replaced = "Box\xEF\xBF\xBD\xEF\xBF\xBD";
  EXPECT_TRUE(j["objects"].contains(replaced)) << j["objects"].dump();
  EXPECT_NE(j["storeFile"].get<std::string>().find("store-" + replaced), std::string::npos);
}

// The seed decides the random numbers: a shrinking whose delay and length
// are drawn at random ends the same way for one seed and another way for another.
TEST_F(VornexRunTest, TheSeedDecidesTheRandomNumbers) {
  std::ofstream(dir / "shrink.json")
      << R"({"objects": [{"id": 1, "name": "Box", "components": [{"type": "ScaleSelf"}]}]})";
  const fs::path report = dir / "shrink.report.json";
  // Runs the scene with one seed and returns the box's final scale, copied out before the parsed
  // report is destroyed. Each call overwrites the same report file.
  auto scale = [&](const char* seed) {
    const Result r = Run({(dir / "shrink.json").string(), "--content", content.string(), "--seconds", "3.5", "--seed",
                          seed, "--object", "Box", "--report", report.string()});
    // ASSERT cannot be used here, since it returns nothing and this lambda returns a value. If no
    // report was written, the parse below throws and gtest fails the test.
    EXPECT_EQ(r.status, 0) << r.err;
    return Json::parse(ReadText(report))["objects"]["Box"]["scale"];
  };
  const Json one = scale("1");
  EXPECT_EQ(scale("1"), one);
  // These also catch a scale missing from the report: operator[] would then give null for each
  // seed, which the equality above accepts but these do not.
  EXPECT_NE(scale("2"), one);
  EXPECT_NE(scale("3"), one);
}

TEST_F(VornexRunTest, ReportGoesToStandardOutputByDefault) {
  // With no --report, the report goes to standard output, caught here in a file. Parsing takes the
  // whole file, so any other text printed there would make it throw.
  const fs::path out = dir / "stdout.json";
  const Result r = Run({"demo", "--content", content.string(), "--frames", "3"}, out);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(ReadText(out));
  EXPECT_EQ(j["frames"], 3);
  // Three frames at the default 60 a second are 0.05 seconds; the tolerance allows for rounding in
  // the reported time.
  EXPECT_NEAR(j["seconds"].get<double>(), 3.0 / 60.0, 1e-6);
}

}  // namespace
