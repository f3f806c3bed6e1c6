/*
 * Checks which addresses Application agrees to open and how it launches the program that opens
 * them. The launch tests write a small shell script, install it with SetOpener, call OpenUrl and
 * compare the record the script leaves behind. They don't assume the script has finished when
 * OpenUrl returns, so they poll for that record. The refusal test needs no script and goes by
 * return values and captured log lines.
 */
#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace vx {
namespace {

TEST(ApplicationTest, OnlyWebAndMailAddressesAreOpenable) {
  // For mailto, the parameter name decides, not the value: body=attach%20me passes, while %61ttach
  // is refused because %61 decodes to the letter a.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/a?b=c", true},
      {"HTTP://example.org", true},
      {"mailto:me@example.org", true},
      {"mailto:me@example.org?subject=Hi&body=attach%20me", true},
      {"https://user@example.org:8080/path", true},
      {"http://[::1]:80/", true},
      {"", false},
      {"http:///etc/passwd", false},
      {"https://:443/x", false},
      {"http://user@/x", false},
      {"http://user@name@/x", false},  // the host follows the last '@'
      {"http://user@name@example.org/x", true},
      {"https://example.org/\nX-Injected: yes", false},
      {"https://exa\x01mple.org", false},
      {"https://example.org/\x7f", false},
      {"mailto:me@example.org?attach=/home/me/.ssh/id_rsa", false},
      {"mailto:me@example.org?subject=x&Attachment=file:///etc/passwd", false},
      {"mailto:me@example.org?%61ttach=/etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"example.org", false},
      {"http:", false},
      {"mailto:", false},
      {"ftp://example.org", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(Application::IsOpenableUrl(url), ok) << url;
}

TEST(ApplicationTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  testing::TempContent dir;
  const auto record = dir.Root() / "args.txt";
  // The script writes its argument count and first argument to a .part file, then renames it. The
  // rename makes the record appear complete, so the polling loop can't read a half-written one.
  const auto opener =
      dir.Write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.string() + ".part\"\nmv \"" +
                                 record.string() + ".part\" \"" + record.string() + "\"\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Application app;
  app.SetOpener(opener.string());
  // A shell parsing this text would split it at the space and run touch after the semicolon,
  // creating the pwned file. Passed as one argument, it yields a count of 1 and the text
  // unchanged.
  const std::string url = "https://example.org/a b;touch " + (dir.Root() / "pwned").string() + "&$(id)";
  ASSERT_TRUE(app.OpenUrl(url));
  // Waits at most 500 times 10 ms, about 5 seconds. On a timeout the stream below fails to open,
  // got stays empty and the comparison fails.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Root() / "pwned"));
}

// The opener gets none of our files (even ones opened without close-on-exec)
// and none of our terminal output.
TEST(ApplicationTest, TheOpenerInheritsNoFilesAndNoOutput) {
  testing::TempContent dir;
  const auto record = dir.Root() / "fds.txt";
  const int leaked = ::open((dir.Root() / "leak").c_str(), O_CREAT | O_WRONLY, 0600);  // no O_CLOEXEC
  ASSERT_GE(leaked, 3);
  // F_DUPFD returns the lowest free descriptor from 200 up and leaves close-on-exec off on the
  // copy, so it too would survive an exec unless closed explicitly.
  const int leakedHigh = ::fcntl(leaked, F_DUPFD, 200);  // above any descriptor the opener is started with
  ASSERT_GE(leakedHigh, 200);
  const std::string part = record.string() + ".part";
  // Read before the script redirects anything itself; $$ is the script's shell.
  const auto opener =
      dir.Write("opener.sh",
                "#!/bin/sh\nout=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\nleak=closed\n"
                "[ -e /proc/$$/fd/" +
                    std::to_string(leaked) + " ] && leak=leaked\n[ -e /proc/$$/fd/" + std::to_string(leakedHigh) +
                    " ] && leak=leaked\n"
                    "printf '%s\\n' \"$leak\" \"$out\" \"$err\" > '" +
                    part + "'\nmv '" + part + "' '" + record.string() + "'\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Application app;
  app.SetOpener(opener.string());
  ASSERT_TRUE(app.OpenUrl("https://example.org"));
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::close(leaked);
  ::close(leakedHigh);
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  // The first line stays "closed" only if neither descriptor exists in the script's shell; the
  // other two are the link targets of its stdout and stderr.
  EXPECT_EQ(got.str(), "closed\n/dev/null\n/dev/null\n");
}

TEST(ApplicationTest, RefusedAddressesAndMissingOpenersAreLogged) {
  ErrorCapture errors;
  Application app;
  // A path that can't be run must make OpenUrl itself return false, so the launch failure has to
  // reach the caller.
  app.SetOpener("/nonexistent/opener");
  EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(errors.Contains("not opening \"file:///etc/passwd\""));
  errors.Clear();
  for (const char* refused : {"", "http:///etc/passwd", "https://a.org/\nforged line"}) {
    EXPECT_FALSE(app.OpenUrl(refused)) << refused;
    // Each refusal logs exactly one entry; the Clear calls keep earlier entries out of this count.
    ASSERT_EQ(errors.Lines().size(), 1u) << refused;
    EXPECT_EQ(errors.Lines()[0].find('\n'), std::string::npos) << "control characters are shown escaped";
    errors.Clear();
  }
  EXPECT_FALSE(app.OpenUrl("https://example.org"));
  EXPECT_TRUE(errors.Contains("cannot run /nonexistent/opener"));
  // Failed opens must not request a quit; the flag changes only after Quit.
  EXPECT_FALSE(app.QuitRequested());
  app.Quit();
  EXPECT_TRUE(app.QuitRequested());
}

}  // namespace
}  // namespace vx
