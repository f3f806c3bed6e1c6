#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace vx {
namespace {

TEST(ApplicationTest, OnlyWebAndMailAddressesAreOpenable) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/a?b=c", true},
      {"HTTP://example.org", true},
      {"mailto:me@example.org", true},
      {"", true},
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
  const auto opener =
      dir.Write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.string() + ".part\"\nmv \"" +
                                 record.string() + ".part\" \"" + record.string() + "\"\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Application app;
  app.SetOpener(opener.string());
  const std::string url = "https://example.org/a b;touch " + (dir.Root() / "pwned").string() + "&$(id)";
  ASSERT_TRUE(app.OpenUrl(url));
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Root() / "pwned"));
}

TEST(ApplicationTest, RefusedAddressesAndMissingOpenersAreLogged) {
  ErrorCapture errors;
  Application app;
  app.SetOpener("/nonexistent/opener");
  EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(errors.Contains("not opening \"file:///etc/passwd\""));
  EXPECT_FALSE(app.OpenUrl("https://example.org"));
  EXPECT_TRUE(errors.Contains("cannot run /nonexistent/opener"));
  EXPECT_FALSE(app.QuitRequested());
  app.Quit();
  EXPECT_TRUE(app.QuitRequested());
}

}  // namespace
}  // namespace vx
