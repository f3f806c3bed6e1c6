// Recovery copies of unsaved changes, headless: the session's real document
// and files in a folder of the test's own, time passing on a clock the test
// moves. What is written when, what removes a copy, and what the next session
// on the scene is offered and makes of it.
#include "VornexTest.h"
#include "editor/EditorSession.h"
#include "editor/EditorWorld.h"
#include "editor/RecoveryCopy.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "game/GameWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::editor {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kRecoveredScene = R"({
  "objects": [
    {"id": 1, "name": "Crate", "position": [0, 1, 0]},
    {"id": 2, "name": "Lamp", "components": [{"type": "Light"}]}
  ]
}
)";

class RecoveryCopyTest : public test::VornexTest {
 protected:
  void SetUp() override {
    VornexTest::SetUp();
    if (HasFatalFailure()) return;
    VornexTemplate::RegisterGameTypes();
    scene_ = dir / "level.json";
    std::ofstream(scene_) << kRecoveredScene;
    folder_ = dir / "data" / "recovery";
    world_ = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
    session_ = std::make_unique<EditorSession>(SceneDocument::Open(scene_), *world_->world, world_->assets);
  }
  void TearDown() override {
    session_.reset();
    world_.reset();
    VornexTest::TearDown();
  }
  const SceneDocument& Doc() { return session_->Document(); }
  void Rename(int id, const std::string& name) {
    ASSERT_TRUE(session_->Apply([&] { return SetObjectKey(Doc(), id, "name", name); }).applied);
  }
  // Every file in the recovery folder: the copy and nothing half-written beside it.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path scene_, folder_;
  std::unique_ptr<EditorWorld> world_;
  std::unique_ptr<EditorSession> session_;
  const RecoveryCopy::Clock::time_point t0_ = RecoveryCopy::Clock::time_point{} + 1000h;
};

TEST_F(RecoveryCopyTest, UnsavedChangesAreCopiedAtMostOnceAMinuteAndTheCopyGoesWhenNothingIsUnsaved) {
  RecoveryCopy copy(folder_, scene_);
  EXPECT_FALSE(copy.Offered());
  EXPECT_EQ(copy.Keep(Doc(), t0_), "");
  EXPECT_FALSE(fs::exists(copy.File())) << "nothing unsaved, no copy";

  Rename(1, "Box");
  EXPECT_EQ(copy.Keep(Doc(), t0_ + 1s), "");
  ASSERT_TRUE(fs::exists(copy.File())) << "the first unsaved change is copied at once";
  EXPECT_EQ(test::ReadText(copy.File()), Doc().Text());
  const std::string first = Doc().Text();

  Rename(2, "Sun");
  copy.Keep(Doc(), t0_ + 30s);
  EXPECT_EQ(test::ReadText(copy.File()), first) << "not again within the minute";
  copy.Keep(Doc(), t0_ + 60s);
  EXPECT_EQ(test::ReadText(copy.File()), first);
  copy.Keep(Doc(), t0_ + 61s);
  EXPECT_EQ(test::ReadText(copy.File()), Doc().Text()) << "a minute after the last copy";
  EXPECT_EQ(Files(), std::vector<std::string>{copy.File().filename().string()});
  EXPECT_NE(copy.File().filename().string().find("level-"), std::string::npos) << copy.File();

  // Saved: nothing is unsaved, the copy goes; the next change is copied at once again.
  ASSERT_TRUE(session_->Save());
  copy.Keep(Doc(), t0_ + 62s);
  EXPECT_FALSE(fs::exists(copy.File()));
  Rename(1, "Crate again");
  copy.Keep(Doc(), t0_ + 63s);
  EXPECT_EQ(test::ReadText(copy.File()), Doc().Text());
  // Undone back to the file's bytes: nothing unsaved either.
  ASSERT_TRUE(session_->Undo());
  copy.Keep(Doc(), t0_ + 64s);
  EXPECT_FALSE(fs::exists(copy.File()));
  // A clean close takes the copy with it.
  Rename(2, "Moon");
  copy.Keep(Doc(), t0_ + 65s);
  ASSERT_TRUE(fs::exists(copy.File()));
  copy.Close();
  EXPECT_FALSE(fs::exists(copy.File()));
  EXPECT_TRUE(Files().empty());
}

TEST_F(RecoveryCopyTest, ACopyLeftBehindIsOfferedToTheNextSessionOnThatScene) {
  Rename(1, "Box");
  {
    RecoveryCopy crashed(folder_, scene_);
    crashed.Keep(Doc(), t0_);
  }  // no Close: the editor crashed
  const std::string unsaved = Doc().Text();
  while (session_->Undo()) {
  }
  ASSERT_FALSE(Doc().Modified()) << "as the scene opens again";

  // Another scene is offered nothing; the same one however its path is spelled is.
  const fs::path other = dir / "other.json";
  std::ofstream(other) << kRecoveredScene;
  EXPECT_FALSE(RecoveryCopy(folder_, other).Offered());
  RecoveryCopy offered(folder_, dir / "." / "level.json");
  offered.Check(Doc());
  ASSERT_TRUE(offered.Offered());
  EXPECT_NE(offered.OfferedWhen().find("UTC"), std::string::npos) << offered.OfferedWhen();

  // Until the maker chooses, newer changes do not overwrite the copy found.
  Rename(2, "Sun");
  offered.Keep(Doc(), t0_ + 10min);
  EXPECT_EQ(test::ReadText(offered.File()), unsaved);
  ASSERT_TRUE(session_->Undo());

  ASSERT_TRUE(offered.Recover(*session_));
  EXPECT_FALSE(offered.Offered());
  EXPECT_EQ(Doc().Text(), unsaved);
  EXPECT_TRUE(Doc().Modified()) << "recovered, not saved";
  EXPECT_EQ(session_->Live().Find(1)->Name(), "Box");
  EXPECT_EQ(session_->History().UndoDescription(), "recover unsaved changes");
  // From then on the copy is this session's own, written again as the text changes.
  Rename(2, "Sun");
  offered.Keep(Doc(), t0_ + 11min);
  EXPECT_EQ(test::ReadText(offered.File()), Doc().Text());
  ASSERT_TRUE(session_->Undo());
  ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), kRecoveredScene) << "the recovery is one undo step";
}

TEST_F(RecoveryCopyTest, DiscardRemovesTheCopyAndACopyThatWasSavedAfterAllIsNotOffered) {
  const auto leave = [&](const std::string& text) {
    fs::create_directories(folder_);
    std::ofstream(RecoveryCopy(folder_, scene_).File(), std::ios::binary) << text;
  };
  leave(Doc().Text() + " ");
  {
    RecoveryCopy copy(folder_, scene_);
    copy.Check(Doc());
    ASSERT_TRUE(copy.Offered());
    copy.Discard();
    EXPECT_FALSE(copy.Offered());
    EXPECT_FALSE(fs::exists(copy.File()));
  }
  EXPECT_FALSE(RecoveryCopy(folder_, scene_).Offered());

  // The copy holds what the file holds: the work was saved after all.
  leave(Doc().Text());
  RecoveryCopy saved(folder_, scene_);
  saved.Check(Doc());
  EXPECT_FALSE(saved.Offered());
  EXPECT_TRUE(Files().empty());

  // A close before the maker chose keeps the copy for the next session.
  leave("{}");
  RecoveryCopy undecided(folder_, scene_);
  undecided.Check(Doc());
  undecided.Close();
  EXPECT_TRUE(fs::exists(undecided.File()));
}

TEST_F(RecoveryCopyTest, ACopyTheReaderRefusesIsKeptAsideAndChangesNothing) {
  fs::create_directories(folder_);
  const std::string broken = R"({"objects": [{"id": 1, "name": "Crate", "position": "up"}]})";
  std::ofstream(RecoveryCopy(folder_, scene_).File(), std::ios::binary) << broken;
  RecoveryCopy copy(folder_, scene_);
  copy.Check(Doc());
  ASSERT_TRUE(copy.Offered());
  EXPECT_FALSE(copy.Recover(*session_));
  EXPECT_EQ(Doc().Text(), kRecoveredScene);
  EXPECT_FALSE(session_->History().CanUndo());
  fs::path aside = copy.File();
  aside += ".not-recovered";
  EXPECT_EQ(test::ReadText(aside), broken);
  EXPECT_NE(session_->Log().back().find(aside.string()), std::string::npos) << session_->Log().back();
  // The session goes on keeping copies of its own.
  Rename(1, "Box");
  copy.Keep(Doc(), t0_);
  EXPECT_EQ(test::ReadText(copy.File()), Doc().Text());
}

// A folder that cannot be made is said once, and editing goes on.
TEST_F(RecoveryCopyTest, ACopyThatCannotBeWrittenIsSaidOnce) {
  fs::create_directories(folder_.parent_path());
  std::ofstream(folder_) << "a file where the folder should be";
  RecoveryCopy copy(folder_, scene_);
  Rename(1, "Box");
  EXPECT_NE(copy.Keep(Doc(), t0_).find("no recovery copy"), std::string::npos);
  Rename(1, "Crate 2");
  EXPECT_EQ(copy.Keep(Doc(), t0_ + 2min), "");
}

}  // namespace
}  // namespace vx::editor
