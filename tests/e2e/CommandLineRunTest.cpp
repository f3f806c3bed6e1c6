// Every command's options given bad values, as a user mistypes them: the
// real vornex refuses each with exit status 2 and one line that names the
// option and says what it takes as the user would write it, never with the
// option parser's own codes or a range printed as 1.79769e+308.
#include "VornexTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vx::test::Launch;
using vx::test::Result;
using vx::test::RunVornexBounded;

// Runs the real program on a table of bad command lines and holds each refusal to the same form:
// exit status 2, one line of error text, and a phrase that tells the user what was wrong. The
// fixture adds nothing to its base, whose scratch directory and content path the tests use. Two
// input files are written before the table runs, since their rows are about times inside a
// readable file. A second test makes sure that asking for help or the version is not treated as a
// refusal.
class CommandLineRunTest : public vx::test::VornexTest {};

TEST_F(CommandLineRunTest, EveryRefusalIsStatusTwoWithOneLineSayingWhatIsWanted) {
  const std::string c = content.string();
  const std::string lateTap = (dir / "late-tap.json").string(), lateHold = (dir / "late-hold.json").string();
  // The frame is the largest unsigned 64-bit number, so it parses, but adding one would wrap it to
  // 0. It has to be refused by the limit on a run's length.
  std::ofstream(lateTap) << R"({"events": [{"frame": 18446744073709551615, "tap": true}]})";
  // The start at 1 s is within reach and only the end is not. In a double 1 + 1e300 is still
  // 1e300, which is why the expected message gives the end as 1e+300s.
  std::ofstream(lateHold) << R"({"events": [{"seconds": 1, "hold": {"seconds": 1e300}}]})";
  struct Case {
    // Several rows are wrong in more than one way on purpose. The check rows name no scene and
    // X/Y.Z stands for no real capture, yet the message has to be about the option's value, so
    // values are judged before the rest of the request.
    std::vector<std::string> args;
    // A part of the error text, not the whole line. Rows that begin with "vornex run:" or the like
    // also pin which command the message names.
    std::string says;
  };
  // The limits fit together: 10000000 seconds at the highest rate of 1000 frames a second are
  // 10000000000 frames. 10000000001 is therefore the first frame out of reach, while
  // 99999999999999999999999 does not fit 64 bits at all and must still be shown digit for digit.
  // Frames count from 0, so a last frame of 599 means a run of 600. A change to a range has to be
  // made in the rows that quote it too.
  const Case cases[] = {
      {{"--bogus"}, "vornex: The following argument was not expected: --bogus"},
      {{"run", "--bogus"}, "vornex run: The following argument was not expected: --bogus"},
      {{"run", "course", "--content", c, "--fps", "x"}, "--fps: give a whole number from 1 to 1000, not \"x\""},
      {{"run", "course", "--content", c, "--fps", "99999999999999999999"}, "--fps: give a whole number from 1 to 1000"},
      {{"run", "course", "--content", c, "--seconds", "x"}, "--seconds: give a number from 0 to 10000000, not \"x\""},
      {{"run", "course", "--content", c, "--seconds", "-1"}, "--seconds: give a number from 0 to 10000000"},
      {{"run", "course", "--content", c, "--input", "/nonexistent"}, "--input: File does not exist: /nonexistent"},
      {{"run", "--replay", "/nonexistent"}, "--replay: File does not exist"},
      {{"run", "course", "--content", c, "--fps"}, "--fps: 1 required"},
      {{"run", "a", "b"}, "The following argument was not expected: b"},
      {{"run", "course", "--content", c, "--frames", "1", "--frames", "2"}, "--frames: At Most 1 required"},
      {{"run", "course", "--content", c, "--frames", "1", "--seconds", "1"}, "--frames excludes --seconds"},
      // A time no run reaches is named, not turned into a frame count.
      {{"run", "course", "--content", c, "--hold", "18446744073709551615..60"},
       "--hold 18446744073709551615..60: frame 18446744073709551615 is past the longest run (frame 10000000000)"},
      {{"run", "course", "--content", c, "--hold", "5..99999999999999999999999"},
       "--hold 5..99999999999999999999999: frame 99999999999999999999999 is past the longest run"},
      {{"run", "course", "--content", c, "--tap", "1e300s"},
       "--tap 1e300s: 1e+300s is past the longest run (10000000s)"},
      {{"run", "course", "--content", c, "--key", "space@10000000001"},
       "--key space@10000000001: frame 10000000001 is past the longest run"},
      {{"run", "course", "--content", c, "--input", lateTap},
       "late-tap.json: events[0]: frame 18446744073709551615 is past the longest run (frame 10000000000)"},
      {{"run", "course", "--content", c, "--input", lateHold},
       "late-hold.json: events[0]: the hold's end: 1e+300s is past the longest run (10000000s)"},
      {{"run", "course", "--content", c, "--screenshot", "99999:shot.png"},
       "--screenshot 99999:shot.png: frame 99999 is past the run's end (its last frame is 599)"},
      {{"run", "course", "--content", c, "--frames", "0", "--screenshot", "0:shot.png"}, "the run plays no frame"},
      {{"run", "course", "--content", c, "--screen", "720"},
       "--screen 720: give WIDTHxHEIGHT in pixels, each 16 to 16384 (720x1280)"},
      {{"run", "course", "--content", c, "--screen", "0x1280"}, "--screen 0x1280: give WIDTHxHEIGHT"},
      {{"run", "course", "--content", c, "--store", "/dev/full"},
       "--store /dev/full is not a regular file (a FIFO or a device holds no records)"},
      {{"capture"}, "vornex capture: scene is required"},
      {{"capture", "course"}, "captures is required"},
      {{"capture", "course", "X/Y.Z", "--fps", "x"}, "--fps: give a whole number from 1 to 1000"},
      {{"capture", "course", "X/Y.Z", "--frames", "-1"}, "--frames: give a whole number from 0 to 10000000000"},
      {{"capture", "course", "X/Y.Z", "--seed", "-1"}, "--seed: give a whole number 0 or more, not \"-1\""},
      {{"capture", "course", "X/Y.Z", "--seconds", "x"}, "--seconds: give a number from 0 to 10000000"},
      {{"check", "--seconds", "0"}, "vornex check: --seconds: give a number above 0 (at most 10000000), not \"0\""},
      {{"check", "--bogus"}, "The following argument was not expected: --bogus"},
      {{"types", "--json=x"}, "vornex types: Could not convert: --json = x"},
      {{"schema", "--out"}, "vornex schema: --out: 1 required"},
      {{"schema", "x"}, "The following argument was not expected: x"},
      {{"calibrate", "--taps", "3"}, "vornex calibrate: --taps: give a whole number from 4 to 64, not \"3\""},
      {{"calibrate", "--frames", "-1"}, "--frames: give a whole number 0 or more, not \"-1\""},
      {{"sample", "--frames", "0"}, "vornex sample: --frames: give a whole number at least 1, not \"0\""},
      {{"sample", "--frames", "-1"}, "--frames: give a whole number at least 1, not \"-1\""},
      {{"sample", "--fps", "0"}, "--fps: give a number from 1 to 1000, not \"0\""},
      {{"play", "--width", "0"}, "vornex play: --width: give a whole number from 1 to 16384, not \"0\""},
      {{"play", "--height", "-5"}, "--height: give a whole number from 1 to 16384, not \"-5\""},
      {{"play", "--frames", "-1"}, "--frames: give a whole number from 0 to 10000000000, not \"-1\""},
      {{"play", "--seconds", "x"}, "--seconds: give a number from 0 to 10000000"},
      {{"play", "--frames", "1", "--seconds", "1"}, "--frames excludes --seconds"},
      {{"play", "a", "b"}, "The following argument was not expected: b"},
      {{"edit", "--width", "0"}, "vornex edit: --width: give a whole number from 1 to 16384, not \"0\""},
      {{"edit", "--frames", "-1"}, "--frames: give a whole number 0 or more, not \"-1\""},
  };
  for (const Case& k : cases) {
    std::string line;
    for (const auto& a : k.args) line += " " + a;
    // The time limit matters when a bad value is accepted by mistake: the command would then start
    // its work, and could go on far longer than a test should wait.
    const Result r = RunVornexBounded(k.args, dir, Launch{.timeoutSeconds = 10});
    EXPECT_EQ(r.status, 2) << line << "\n" << r.err;
    EXPECT_NE(r.err.find(k.says), std::string::npos) << line << "\n" << r.err;
    // Counting line ends catches a usage text or a second message printed after the right one,
    // which the search above would let through.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << "\n" << r.err;
    // Looks for this exponent alone, because some rows rightly expect 1e+300s in their message.
    EXPECT_EQ(r.err.find("e+308"), std::string::npos) << line << "\n" << r.err;
    // The largest double written out in full starts with these digits and has no exponent, so the
    // check above would miss it.
    EXPECT_EQ(r.err.find("179769"), std::string::npos) << line << "\n" << r.err;
  }
}

TEST_F(CommandLineRunTest, HelpAndVersionStillExitZero) {
  // The first entry spells out its type because the list's element type is deduced from it; the
  // bare lists after it are then converted.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"run", "--help"}, {"sample", "--help"}, {"--version"}}) {
    // Standard output goes to a file so that the test can see that the text was printed there and
    // not as an error.
    const Result r = RunVornexBounded(args, dir, Launch{.stdoutFile = dir / "out.txt", .timeoutSeconds = 10});
    EXPECT_EQ(r.status, 0) << args[0] << " " << r.err;
    // An exit status of 0 alone would also fit a command that printed nothing.
    EXPECT_FALSE(vx::test::ReadText(dir / "out.txt").empty()) << args[0];
  }
}

}  // namespace
