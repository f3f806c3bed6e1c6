/*
 * Exercises the library that turns asset declarations into shared assets and finds them again by
 * kind and name. Both tests fill a temporary content folder, register a loader for notes and load
 * through full declarations. The first carries one library through all its steps, so the later
 * lookups and the final count depend on the loads before them. The second redirects some content
 * paths elsewhere and checks how far each redirection reaches.
 */
#include "engine/scene/AssetLibrary.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vx {
namespace {

using testing::Note;

TEST(AssetLibraryTest, LoadsOncePerDeclarationAndOneAssetForEachDeclarationOfAName) {
  testing::TempContent content;
  content.Write("a.txt", "from file");
  content.Write("b.txt", "from the other file");
  AssetLibrary library(content.Root());
  testing::RegisterNoteLoader(library);

  Asset& a = library.Load({"note", "A", "a.txt", std::nullopt, nullptr});
  EXPECT_EQ(static_cast<Note&>(a).Text, "from file");
  // The same declaration again must give back the same object, not a second one with equal text,
  // so addresses are compared.
  EXPECT_EQ(&library.Load({"note", "A", "a.txt", std::nullopt, nullptr}), &a);
  EXPECT_EQ(library.Get<Note>("A"), &a);
  ASSERT_NE(library.SourceOf(a), nullptr);
  EXPECT_EQ(library.SourceOf(a)->file, "a.txt");

  auto inline_ = std::make_shared<const nlohmann::json>(nlohmann::json{{"text", "inline"}});
  Asset& b = library.Load({"note", "B", std::nullopt, std::nullopt, inline_});
  EXPECT_EQ(static_cast<Note&>(b).Text, "inline");
  // The same name declared differently (another scene's) is an asset of its
  // own; the name finds the declaration loaded or asked for last.
  auto other = std::make_shared<const nlohmann::json>(nlohmann::json{{"text", "other"}});
  Asset& b2 = library.Load({"note", "B", std::nullopt, std::nullopt, other});
  EXPECT_NE(&b2, &b);
  EXPECT_EQ(static_cast<Note&>(b2).Text, "other");
  EXPECT_EQ(library.Get<Note>("B"), &b2);
  EXPECT_EQ(&library.Load({"note", "B", std::nullopt, std::nullopt, inline_}), &b);
  EXPECT_EQ(library.Get<Note>("B"), &b);
  // Both sides are shared pointers, so this asks for the very document handed in, not an equal
  // copy.
  EXPECT_EQ(library.SourceOf(b2)->params, other);

  Asset& a2 = library.Load({"note", "A", "b.txt", std::nullopt, nullptr});
  EXPECT_EQ(static_cast<Note&>(a2).Text, "from the other file");
  // Loading A from b.txt must not rewrite the source of the first A, which is looked up by asset
  // and not by name.
  EXPECT_EQ(library.SourceOf(a)->file, "a.txt");
  // Four assets are loaded by now, but each name is listed once.
  EXPECT_EQ(library.Names("note"), (std::vector<std::string>{"A", "B"}));
  try {
    library.Load({"note", "C", "missing.txt", std::nullopt, nullptr});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("note \"C\" could not be loaded: cannot open"), std::string::npos) << e.what();
  }
  EXPECT_EQ(library.Find("note", "C"), nullptr);

  Asset& builtIn = library.Add(std::make_unique<Note>("Default", "built in"));
  EXPECT_TRUE(library.IsBuiltIn(builtIn));
  EXPECT_FALSE(library.IsBuiltIn(a));
  EXPECT_THROW(library.Add(std::make_unique<Note>("Default", "again")), std::runtime_error);
  EXPECT_EQ(library.SourceOf(builtIn), nullptr);
  try {
    library.Load({"note", "Default", "a.txt", std::nullopt, nullptr});
    ADD_FAILURE() << "a built-in asset was redeclared";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("note \"Default\" is built in"), std::string::npos) << e.what();
  }
  // Two assets named A, two named B and Default make 5; the failed C and both refused attempts at
  // Default add nothing.
  EXPECT_EQ(library.Count(), 5u);

  // A loader that makes something else than was asked for is refused.
  library.RegisterLoader("sign", [](const AssetSource& source) -> std::unique_ptr<Asset> {
    return std::make_unique<Note>(source.name, "a note, not a sign");
  });
  EXPECT_THROW(library.Load({"sign", "S", std::nullopt, std::nullopt, nullptr}), std::runtime_error);
  EXPECT_EQ(library.Find("sign", "S"), nullptr);
}

// A file mapped, and a folder mapped under a prefix, are read from where they
// lie; a mapped folder keeps the content folder's rule: nothing outside it.
TEST(AssetLibraryTest, MappedFilesAndFoldersReadFromOutsideTheContentFolder) {
  testing::TempContent content, elsewhere;
  content.Write("yours/a.txt", "in the content folder");
  elsewhere.Write("chosen.txt", "chosen by the player");
  elsewhere.Write("kept/a.txt", "kept");
  elsewhere.Write("secret.txt", "not to be read");
  AssetLibrary library(content.Root());
  testing::RegisterNoteLoader(library);
  library.MapFile("picked/song.txt", elsewhere.Root() / "chosen.txt");
  library.MapFolder("yours", elsewhere.Root() / "kept");

  const auto text = [&](const char* name, const char* file) {
    return static_cast<Note&>(library.Load({"note", name, file, std::nullopt, nullptr})).Text;
  };
  EXPECT_EQ(text("Picked", "picked/song.txt"), "chosen by the player");
  // The content folder has a yours/a.txt of its own, so this text shows that the mapping comes
  // first.
  EXPECT_EQ(text("Kept", "yours/a.txt"), "kept");
  // secret.txt does lie beside the mapped folder, so merely joining the paths would read it
  // instead of throwing.
  EXPECT_THROW(library.Load({"note", "Escape", "yours/../secret.txt", std::nullopt, nullptr}), std::runtime_error);
  // Only the one file is mapped, not its folder; other names stay inside the content folder.
  EXPECT_THROW(library.Load({"note", "Beside", "picked/other.txt", std::nullopt, nullptr}), std::runtime_error);
  // The prefix counts as a whole folder name: cutting the letters "yours" off this path would
  // leave a.txt, which the mapped folder has.
  EXPECT_THROW(library.Load({"note", "Prefix", "yoursa.txt", std::nullopt, nullptr}), std::runtime_error);
}

}  // namespace
}  // namespace vx
