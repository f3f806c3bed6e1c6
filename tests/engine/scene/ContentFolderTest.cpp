/*
 * Checks which relative paths resolve to a place inside the content folder and which are refused,
 * with links and ".." taken into account. A table of paths runs through both the free function and
 * one ContentFolder object kept for the whole loop, and the two must agree on whether a row is
 * allowed.
 */
#include "engine/scene/ContentFolder.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(ContentFolderTest, PathsStayInsideTheContentFolder) {
  testing::TempContent content;
  // Resolved paths come back with links followed, so the root is made canonical too; otherwise the
  // comparison could fail wherever the temporary folder itself lies behind a link.
  const auto root = std::filesystem::weakly_canonical(content.Root());
  content.Write("textures/a.png", "x");
  // This sibling's name is the root's name plus "2", so a test of the leading characters alone
  // would take it for a path inside.
  std::filesystem::create_directories(content.Root().parent_path() / (content.Root().filename().string() + "2"));
  std::filesystem::create_directory_symlink("/tmp", content.Root() / "out");
  std::filesystem::create_directory_symlink(content.Root() / "textures", content.Root() / "in");
  std::filesystem::create_symlink("/etc/passwd", content.Root() / "textures" / "out.png");
  std::filesystem::create_symlink(content.Root() / "textures" / "a.png", content.Root() / "textures" / "in.png");

  struct Case {
    const char* path;
    bool allowed;
  };
  const std::string sibling = "../" + content.Root().filename().string() + "2/x";
  const std::string absoluteInside = (root / "textures/a.png").string();  // absolute, even pointing inside
  const Case cases[] = {
      {"textures/a.png", true},
      {"textures/not-yet.png", true},
      {"textures/../textures/a.png", true},
      {"in/a.png", true},
      {"textures/in.png", true},
      {"textures/out.png", false},
      {"in/out.png", false},
      {"../x", false},
      {"textures/../../x", false},
      {"/etc/passwd", false},
      {"out/anything", false},
      {sibling.c_str(), false},
      {absoluteInside.c_str(), false},
      {"", false},
      {".", false},
  };
  // One folder for every case as well, as a build list resolves its entries:
  // what it learnt of "textures" and "in" must not let a link through.
  const ContentFolder folder(content.Root());
  for (const Case& c : cases) {
    if (c.allowed) {
      const auto p = ResolveContentPath(content.Root(), c.path);
      // std::mismatch walks the paths part by part; reaching the root's end means that p begins
      // with every part of it.
      EXPECT_EQ(std::mismatch(root.begin(), root.end(), p.begin()).first, root.end()) << c.path;
      EXPECT_EQ(folder.Resolve(c.path), std::filesystem::weakly_canonical(root / c.path)) << c.path;
    } else {
      EXPECT_THROW(ResolveContentPath(content.Root(), c.path), std::runtime_error) << c.path;
      EXPECT_THROW(folder.Resolve(c.path), std::runtime_error) << c.path;
    }
  }
  // The loop has shown that this path throws; here its message is checked.
  try {
    ResolveContentPath(content.Root(), "../x");
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"../x\" leads outside the content folder"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vx
