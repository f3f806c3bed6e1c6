// The editor's command layer without a window: tables of edits applied to a
// small hand-kept scene, undone and redone back to the same bytes; saves that
// change only what was edited; the references a delete, a duplicate or a
// reparent must fix; and a capture that stores what `vornex capture` stores.
#include "VornexTest.h"
#include "editor/EditorSession.h"
#include "editor/EditorWorld.h"
#include "editor/PlaySession.h"
#include "editor/RecoveryCopy.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/Animations/AuthoringCaptures.h"
#include "game/Basic/MainLine.h"
#include "game/GameWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace vx::editor {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Hand-kept layout, as a designer writes it.
const std::string kScene = R"({
  "objects": [
    {"id": 1, "name": "Camera", "position": [0, 5, -10],
     "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "orthographic": true, "orthographicSize": 8}}]},
    {"id": 2, "name": "Look", "components": [{"type": "CameraChanger", "fields": {"Camera": 1, "Time": 2}}]},
    {"id": 3, "name": "Group", "position": [10, 0, 0], "rotation": [0, 90, 0]},
    {"id": 4, "name": "Switch", "parent": 3, "position": [1, 0, 0],
     "components": [{"type": "SetActive", "fields": {"Objects": [5, 3]}}]},
    {"id": 5, "name": "Button", "parent": 4, "components": [{"type": "QualitySetting"}]},
    {"id": 6, "name": "Pad", "components": [{"type": "AnimationLauncher", "fields": {"onTriggerEnter": [
       {"target": 5, "component": "QualitySetting", "operation": "click"},
       {"target": 7, "component": "QualitySetting", "operation": "click"}]}}]},
    {"id": 7, "name": "Other", "components": [{"type": "QualitySetting"}]},
    {"id": 8, "name": "Crown", "components": [{"type": "CrownTrigger"}, {"type": "BoxCollider"}]},
    {"id": 9, "name": "Empty"}
  ]
}
)";

class EditorSessionTest : public test::VornexTest {
 protected:
  void SetUp() override {
    VornexTest::SetUp();
    if (HasFatalFailure()) return;
    VornexTemplate::RegisterGameTypes();
    file_ = dir / "scene.json";
    std::ofstream(file_) << kScene;
    world_ = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
    session_ = std::make_unique<EditorSession>(SceneDocument::Open(file_), *world_->world, world_->assets);
  }
  void TearDown() override {
    session_.reset();
    world_.reset();
    VornexTest::TearDown();
  }
  const SceneDocument& Doc() { return session_->Document(); }
  const Json& Entry(int id) { return Doc().Entry(*Doc().Find(id)); }
  Outcome Do(const std::function<Edit(const SceneDocument&)>& make) {
    return session_->Apply([&] { return make(Doc()); });
  }
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  fs::path file_;
  std::unique_ptr<EditorWorld> world_;
  std::unique_ptr<EditorSession> session_;
};

using MakeEdit = std::function<Edit(const SceneDocument&, LiveScene&)>;

// Every kind of edit, one after another, then all undone and all redone: each
// step's text comes back byte for byte, and the live scene follows the text.
TEST_F(EditorSessionTest, EveryEditUndoesAndRedoesToTheSameBytes) {
  const struct {
    const char* name;
    MakeEdit make;
  } cases[] = {
      {"a field", [](auto& d, auto&) { return SetField(d, 2, 0, {std::string("Time")}, 3.5); }},
      {"a field of a component that had none",
       [](auto& d, auto&) { return SetField(d, 8, 0, {std::string("TargetCrown")}, nullptr); }},
      {"a name", [](auto& d, auto&) { return SetObjectKey(d, 9, "name", "Spare"); }},
      {"a pose",
       [](auto& d, auto&) {
         return SetObjectKey(d, 9, "position", Json::array({1, 2, 3}));
       }},
      {"a component added", [](auto& d, auto&) { return AddComponent(d, 9, *ComponentType::Find("Camera")); }},
      {"a component removed", [](auto& d, auto&) { return RemoveComponent(d, 8, 0); }},
      {"an object created", [](auto& d, auto&) { return CreateObject(d, 3, "New"); }},
      {"an object duplicated", [](auto& d, auto&) { return DuplicateObject(d, 3); }},
      {"an object reparented", [](auto& d, auto& live) { return Reparent(d, live, 4, nullptr); }},
      {"an object deleted", [](auto& d, auto&) { return DeleteObject(d, 5); }},
  };
  std::vector<std::string> texts = {Doc().Text()};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = session_->Apply([&] { return c.make(Doc(), session_->Live()); });
    ASSERT_TRUE(outcome.applied) << outcome.message;
    EXPECT_NE(Doc().Text(), texts.back());
    texts.push_back(Doc().Text());
  }
  EXPECT_EQ(session_->Live().Find(9)->Name(), "Spare");
  for (size_t i = texts.size() - 1; i-- > 0;) {
    ASSERT_TRUE(session_->Undo());
    EXPECT_EQ(Doc().Text(), texts[i]) << "undoing " << cases[i].name;
  }
  EXPECT_FALSE(session_->Undo());
  EXPECT_EQ(session_->Live().Find(9)->Name(), "Empty");
  EXPECT_FALSE(Doc().Modified());
  for (size_t i = 1; i < texts.size(); ++i) {
    ASSERT_TRUE(session_->Redo());
    EXPECT_EQ(Doc().Text(), texts[i]) << "redoing " << cases[i - 1].name;
  }
  EXPECT_FALSE(session_->Redo());
  EXPECT_EQ(session_->Live().Find(9)->Name(), "Spare");
}

// A save writes the edited bytes and no others; a file changed on disk since
// it was opened is not overwritten.
TEST_F(EditorSessionTest, SavesOnlyTheTouchedFieldsAndNeverOverAnotherEdit) {
  ASSERT_TRUE(Do([](auto& d) { return SetField(d, 2, 0, {std::string("Time")}, 3); }).applied);
  ASSERT_TRUE(Do([](auto& d) { return SetField(d, 1, 0, {std::string("nearClipPlane")}, 0.5); }).applied);
  ASSERT_TRUE(Doc().Modified());
  ASSERT_TRUE(session_->Save());
  EXPECT_FALSE(Doc().Modified());
  EXPECT_EQ(test::ReadText(file_), Replaced(Replaced(kScene, "\"Time\": 2", "\"Time\": 3"), "\"orthographicSize\": 8}",
                                            "\"orthographicSize\": 8, \"nearClipPlane\": 0.5}"));
  // Someone else's edit meanwhile is kept, and saying so is the editor's answer.
  ASSERT_TRUE(Do([](auto& d) { return SetField(d, 2, 0, {std::string("Time")}, 4); }).applied);
  const std::string theirs = Replaced(kScene, "\"name\": \"Empty\"", "\"name\": \"Theirs\"");
  std::ofstream(file_, std::ios::trunc) << theirs;
  EXPECT_FALSE(session_->Save());
  EXPECT_EQ(test::ReadText(file_), theirs);
  EXPECT_NE(session_->Log().back().find("changed on disk"), std::string::npos) << session_->Log().back();
  EXPECT_TRUE(Doc().Modified());
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".edit-"), std::string::npos) << entry.path();
}

// A file someone else changed while the editor held unsaved edits: reloaded,
// the file's text is the document's, unmodified, and one undo brings the
// edits back; or saved over, when the maker says so. A text the reader
// refuses is not taken.
TEST_F(EditorSessionTest, AFileChangedOnDiskIsReloadedAsOneStepOrSavedOverWhenAsked) {
  EXPECT_FALSE(Doc().ChangedOnDisk());
  EXPECT_FALSE(session_->Reload()) << "nothing changed";
  ASSERT_TRUE(Do([](auto& d) { return SetObjectKey(d, 9, "name", "Mine"); }).applied);
  const std::string mine = Doc().Text();
  const std::string theirs = Replaced(kScene, "\"name\": \"Other\"", "\"name\": \"Theirs\"");
  std::ofstream(file_, std::ios::trunc) << theirs;
  EXPECT_EQ(Doc().ChangedOnDisk(), theirs);
  ASSERT_TRUE(session_->Reload());
  EXPECT_EQ(Doc().Text(), theirs);
  EXPECT_FALSE(Doc().Modified());
  EXPECT_FALSE(Doc().ChangedOnDisk());
  EXPECT_EQ(session_->Live().Find(7)->Name(), "Theirs");
  EXPECT_EQ(session_->History().UndoDescription(), "reload from disk");
  ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), mine);
  EXPECT_TRUE(Doc().Modified());
  ASSERT_TRUE(session_->Save()) << "the file is as last read: ours may go over it";
  EXPECT_EQ(test::ReadText(file_), mine);

  // Changed again: a save is refused until asked to go over it.
  std::ofstream(file_, std::ios::trunc) << theirs;
  ASSERT_TRUE(Do([](auto& d) { return SetObjectKey(d, 9, "name", "Mine again"); }).applied);
  EXPECT_FALSE(session_->Save());
  EXPECT_EQ(test::ReadText(file_), theirs);
  ASSERT_TRUE(session_->Save(true));
  EXPECT_EQ(test::ReadText(file_), Doc().Text());
  EXPECT_FALSE(Doc().Modified());

  // What the reader refuses stays out, and the document as it was.
  const std::string before = Doc().Text();
  std::ofstream(file_, std::ios::trunc) << R"({"objects": [{"id": 1, "components": [{"type": "NoSuchType"}]}]})";
  EXPECT_FALSE(session_->Reload());
  EXPECT_EQ(Doc().Text(), before);
  EXPECT_NE(session_->Log().back().find("NoSuchType"), std::string::npos) << session_->Log().back();
  std::ofstream(file_, std::ios::trunc) << "{ half a file";
  EXPECT_FALSE(session_->Reload());
  EXPECT_EQ(Doc().Text(), before);

  // Gone: nothing to reload, and a save does not take its absence for the file as last read.
  fs::remove(file_);
  EXPECT_FALSE(Doc().ChangedOnDisk());
  EXPECT_FALSE(session_->Reload());
  EXPECT_FALSE(session_->Save());
  EXPECT_EQ(Doc().Text(), before);
}

// The inspector sets a list or a record whole (an event list with one
// listener's target changed, a list with one number moved); only what
// changed in it is written, the rest of the file as it stood.
TEST_F(EditorSessionTest, AListOrRecordSetWholeWritesOnlyWhatChangedInIt) {
  const struct {
    const char* name;
    int object;
    const char* field;
    Json value;
    const char* from;
    const char* to;
  } cases[] = {
      {"a listener's target", 6, "onTriggerEnter",
       Json::parse(R"([{"target": 5, "component": "QualitySetting", "operation": "click"},
                       {"operation": "click", "component": "QualitySetting", "target": 5}])"),
       "\"target\": 7", "\"target\": 5"},
      {"one of a list's ids", 4, "Objects", Json::array({5, 9}), "[5, 3]", "[5, 9]"},
      {"a list grown: written whole", 4, "Objects", Json::array({5, 3, 9}), "[5, 3]", "[5, 3, 9]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Do([&](auto& d) { return SetField(d, c.object, 0, {std::string(c.field)}, c.value); }).applied);
    EXPECT_EQ(Doc().Text(), Replaced(kScene, c.from, c.to));
    ASSERT_TRUE(session_->Undo());
  }
}

// A scene file that cannot be read: the editor works on an empty stand-in
// that is never written over the file, whatever is asked; once the file is
// fixed it is reloaded as any change on disk, and saves go to it again.
TEST_F(EditorSessionTest, AStandInForAFileThatCannotBeReadIsNeverWrittenOverIt) {
  const fs::path broken = dir / "broken.json";
  const std::string text = "{\"objects\": [{\"id\": 1, \"components\": [{\"type\": \"NoSuchType\"}]}]}\n";
  std::ofstream(broken) << text;
  auto world = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  EditorSession standIn(SceneDocument::StandIn(broken), *world->world, world->assets);
  EXPECT_TRUE(standIn.Document().StandsIn());
  EXPECT_FALSE(standIn.Document().Modified());
  ASSERT_TRUE(standIn.Apply([&] { return CreateObject(standIn.Document(), nullptr, "Mine"); }).applied);
  EXPECT_FALSE(standIn.Save());
  EXPECT_NE(standIn.Log().back().find("nothing is written over it"), std::string::npos) << standIn.Log().back();
  EXPECT_FALSE(standIn.Save(true)) << "not even when asked to save over a change";
  EXPECT_FALSE(standIn.SaveAs(broken, true));
  EXPECT_EQ(test::ReadText(broken), text);
  EXPECT_FALSE(standIn.Reload()) << "the reader still refuses it";
  EXPECT_TRUE(standIn.Document().StandsIn());

  std::ofstream(broken, std::ios::trunc) << R"({"objects": [{"id": 1, "name": "Fixed"}]})";
  ASSERT_TRUE(standIn.Reload());
  EXPECT_FALSE(standIn.Document().StandsIn());
  EXPECT_NE(standIn.Live().Find(1), nullptr);
  ASSERT_TRUE(standIn.Apply([&] { return SetObjectKey(standIn.Document(), 1, "name", "Saved"); }).applied);
  ASSERT_TRUE(standIn.Save());
  EXPECT_EQ(test::ReadText(broken), standIn.Document().Text());
}

// `vornex edit` with no scene: an empty document named after a file that is
// not there yet, written nowhere until saved; a save creates the file, and
// from then on it is a document like any other. Its recovery copies are kept
// and offered under that name as for any scene.
TEST_F(EditorSessionTest, ANewSceneIsEmptyAndUnsavedUntilSaveCreatesItsFile) {
  const fs::path file = dir / "untitled.json";
  auto world = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);  // a world holds one session's scene
  EditorSession fresh(SceneDocument::New(file), *world->world, world->assets);
  const SceneDocument& doc = fresh.Document();
  EXPECT_TRUE(doc.IsNew());
  EXPECT_FALSE(doc.Modified()) << "nothing to lose yet: quitting does not ask";
  EXPECT_EQ(doc.Json(), Json::object());
  EXPECT_FALSE(doc.ChangedOnDisk());
  ASSERT_TRUE(fresh.Apply([&] { return CreateObject(doc, nullptr, "First"); }).applied);
  EXPECT_TRUE(doc.Modified());
  EXPECT_NE(fresh.Live().Find(doc.Section("objects")[0]["id"]), nullptr);
  EXPECT_FALSE(fs::exists(file)) << "nothing is written until the maker saves";

  RecoveryCopy recovery(dir / "recovery", file);
  EXPECT_EQ(recovery.Keep(doc, RecoveryCopy::Clock::now()), "");
  EXPECT_TRUE(RecoveryCopy(dir / "recovery", file).Offered()) << "a crash now leaves the work to recover";

  ASSERT_TRUE(fresh.Save()) << fresh.Log().back();
  EXPECT_EQ(test::ReadText(file), doc.Text());
  EXPECT_FALSE(doc.IsNew());
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(recovery.Keep(doc, RecoveryCopy::Clock::now()), "");
  EXPECT_FALSE(RecoveryCopy(dir / "recovery", file).Offered()) << "saved: the copy goes";
  ASSERT_TRUE(fresh.Apply([&] { return SetObjectKey(doc, doc.Section("objects")[0]["id"], "name", "Later"); }).applied);
  ASSERT_TRUE(fresh.Save()) << "the file is now as last saved";
  EXPECT_EQ(test::ReadText(file), doc.Text());

  // Saved untouched, it is the smallest scene the reader takes, which opens again.
  const fs::path empty = dir / "empty.json";
  auto other = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  {
    EditorSession untouched(SceneDocument::New(empty), *other->world, other->assets);
    ASSERT_TRUE(untouched.Save());
  }
  EditorSession reopened(SceneDocument::Open(empty), *other->world, other->assets);
  EXPECT_EQ(reopened.Document().Json(), Json::object());
}

// The new scene's name: the first of "untitled.json", "untitled-2.json", ...
// that nothing is at, whatever is there (a file, a folder, a link to nothing).
TEST_F(EditorSessionTest, ANewScenesNameIsTheFirstUntitledOneFree) {
  const struct {
    const char* name;
    std::vector<std::string> files, folders, links;
    const char* chosen;
  } cases[] = {
      {"an empty folder", {}, {}, {}, "untitled.json"},
      {"the first taken", {"untitled.json"}, {}, {}, "untitled-2.json"},
      {"a folder and a dangling link", {}, {"untitled.json"}, {"untitled-2.json"}, "untitled-3.json"},
      {"a gap is taken first", {"untitled-2.json"}, {}, {}, "untitled.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / "names" / c.name;
    fs::create_directories(folder);
    for (const auto& f : c.files) std::ofstream(folder / f) << "{}";
    for (const auto& f : c.folders) fs::create_directories(folder / f);
    for (const auto& f : c.links) fs::create_symlink(folder / "nowhere.json", folder / f);
    EXPECT_EQ(SceneDocument::UntitledFile(folder), folder / c.chosen);
  }
}

// A file made at the new scene's name meanwhile (someone else's, another
// editor's) is a change on disk: a save asks instead of writing over it, and
// with nothing unsaved it is reloaded and becomes the document's file.
TEST_F(EditorSessionTest, ANewScenesFileThatAppearedMeanwhileIsNotSavedOverUnasked) {
  const fs::path file = dir / "untitled.json";
  const std::string theirs = R"({"objects": [{"id": 1, "name": "Theirs"}]})";
  auto world = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  EditorSession fresh(SceneDocument::New(file), *world->world, world->assets);
  ASSERT_TRUE(fresh.Apply([&] { return CreateObject(fresh.Document(), nullptr, "Mine"); }).applied);
  std::ofstream(file) << theirs;
  EXPECT_EQ(fresh.Document().ChangedOnDisk(), theirs) << "the window asks on this";
  EXPECT_FALSE(fresh.Save());
  EXPECT_NE(fresh.Log().back().find("appeared on disk"), std::string::npos) << fresh.Log().back();
  EXPECT_EQ(test::ReadText(file), theirs);
  EXPECT_TRUE(fresh.Document().IsNew());
  ASSERT_TRUE(fresh.Save(true)) << "asked: save over it";
  EXPECT_EQ(test::ReadText(file), fresh.Document().Text());

  const fs::path other = dir / "untitled-2.json";
  auto idleWorld = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  EditorSession idle(SceneDocument::New(other), *idleWorld->world, idleWorld->assets);
  std::ofstream(other) << theirs;
  ASSERT_TRUE(idle.Reload());
  EXPECT_EQ(idle.Document().Text(), theirs);
  EXPECT_FALSE(idle.Document().IsNew());
  EXPECT_FALSE(idle.Document().Modified());
}

// What the reader refuses, and edits that make no sense, leave the document,
// the history and the live scene as they were, with the reason logged.
TEST_F(EditorSessionTest, RefusedEditsChangeNothing) {
  const struct {
    const char* name;
    MakeEdit make;
    const char* reason;
  } cases[] = {
      {"a value of the wrong type", [](auto& d, auto&) { return SetField(d, 2, 0, {std::string("Time")}, "fast"); },
       "expected a number"},
      {"an unknown field", [](auto& d, auto&) { return SetField(d, 2, 0, {std::string("Tiem")}, 1); }, "Tiem"},
      {"a component that another needs", [](auto& d, auto&) { return RemoveComponent(d, 8, 1); },
       "CrownTrigger needs a Collider"},
      {"an object under its own child", [](auto& d, auto& live) { return Reparent(d, live, 3, 5); }, "inside it"},
      {"an object that is not there", [](auto& d, auto&) { return DeleteObject(d, 99); }, "no object with id 99"},
  };
  const std::string before = Doc().Text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = session_->Apply([&] { return c.make(Doc(), session_->Live()); });
    EXPECT_FALSE(outcome.applied);
    EXPECT_NE(outcome.message.find(c.reason), std::string::npos) << outcome.message;
    EXPECT_EQ(Doc().Text(), before);
    EXPECT_FALSE(session_->History().CanUndo());
  }
  EXPECT_NE(session_->Live().Find(5), nullptr);
}

TEST_F(EditorSessionTest, AddsTheComponentsATypeRequires) {
  ASSERT_TRUE(Do([](auto& d) { return AddComponent(d, 9, *ComponentType::Find("CrownTrigger")); }).applied);
  EXPECT_EQ(Entry(9)["components"], Json::parse(R"([{"type": "CrownTrigger"}, {"type": "BoxCollider"}])"));
  // An object that has a collider gets none more.
  ASSERT_TRUE(Do([](auto& d) { return AddComponent(d, 8, *ComponentType::Find("CrownTrigger")); }).applied);
  EXPECT_EQ(Entry(8)["components"].size(), 3u);
}

TEST_F(EditorSessionTest, DeleteClearsEveryReferenceToWhatGoes) {
  const struct {
    const char* name;
    int deleted;
    std::vector<int> gone;
    Json setActiveObjects;  // null: Switch went too
    Json padTargets;
    size_t notes;
  } cases[] = {
      {"a leaf", 5, {5}, Json::array({nullptr, 3}), Json::array({7}), 2},
      {"a parent with everything under it", 3, {3, 4, 5}, nullptr, Json::array({7}), 1},
      {"an object only listened to", 7, {7}, Json::array({5, 3}), Json::array({5}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t logged = session_->Log().size();
    ASSERT_TRUE(Do([&](auto& d) { return DeleteObject(d, c.deleted); }).applied);
    for (int id : c.gone) {
      EXPECT_FALSE(Doc().Find(id)) << id;
      EXPECT_EQ(session_->Live().Find(id), nullptr) << id;
    }
    if (c.setActiveObjects.is_null())
      EXPECT_FALSE(Doc().Find(4));
    else
      EXPECT_EQ(Entry(4)["components"][0]["fields"]["Objects"], c.setActiveObjects);
    Json targets = Json::array();
    for (const Json& l : Entry(6)["components"][0]["fields"]["onTriggerEnter"]) targets.push_back(l["target"]);
    EXPECT_EQ(targets, c.padTargets);
    EXPECT_EQ(session_->Log().size() - logged, c.notes);
    ASSERT_TRUE(session_->Undo());
    EXPECT_EQ(Doc().Text(), kScene);
  }
}

TEST_F(EditorSessionTest, DuplicatePointsTheCopysReferencesIntoTheCopy) {
  ASSERT_TRUE(Do([](auto& d) { return DuplicateObject(d, 3); }).applied);
  // Fresh ids after the highest, the copy right after what it copies.
  const Json& objects = Doc().Json()["objects"];
  ASSERT_EQ(objects.size(), 12u);
  EXPECT_EQ(objects[5]["id"], 10);
  EXPECT_EQ(objects[5]["name"], "Group (copy)");
  EXPECT_FALSE(objects[5].contains("parent"));
  EXPECT_EQ(objects[6]["id"], 11);
  EXPECT_EQ(objects[6]["parent"], 10);
  EXPECT_EQ(objects[6]["components"][0]["fields"]["Objects"], Json::array({12, 10}));
  EXPECT_EQ(objects[7]["id"], 12);
  EXPECT_EQ(objects[7]["parent"], 11);
  // References from outside still aim at the original, and the original is as it was.
  EXPECT_EQ(Entry(6)["components"][0]["fields"]["onTriggerEnter"][0]["target"], 5);
  EXPECT_EQ(Entry(4)["components"][0]["fields"]["Objects"], Json::array({5, 3}));
  ASSERT_NE(session_->Live().Find(12), nullptr);
  EXPECT_EQ(session_->Live().Find(12)->GetTransform().Parent(), &session_->Live().Find(11)->GetTransform());
}

TEST_F(EditorSessionTest, ReparentKeepsTheWorldPose) {
  const struct {
    const char* name;
    int object;
    Json parent;
    Json entry;  // the object's entry after the move
  } cases[] = {
      {"to the top", 4, nullptr,
       Json::parse(R"({"id": 4, "name": "Switch", "position": [10, 0, -1], "rotation": [0, 90, 0],
                       "components": [{"type": "SetActive", "fields": {"Objects": [5, 3]}}]})")},
      {"under a turned parent", 9, 3,
       Json::parse(R"({"id": 9, "name": "Empty", "parent": 3, "position": [0, 0, -10], "rotation": [0, 270, 0]})")},
      {"under a parent at the origin", 7, 2,
       Json::parse(R"({"id": 7, "name": "Other", "parent": 2, "components": [{"type": "QualitySetting"}]})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 before = session_->Live().Find(c.object)->GetTransform().Position();
    ASSERT_TRUE(Do([&](auto& d) { return Reparent(d, session_->Live(), c.object, c.parent); }).applied);
    Json entry = Entry(c.object);
    for (const char* key : {"position", "rotation"})
      if (entry.contains(key))
        for (auto& v : entry[key]) v = std::round(v.get<double>() * 1000) / 1000 + 0.0;
    EXPECT_EQ(entry, c.entry);
    const Vec3 after = session_->Live().Find(c.object)->GetTransform().Position();
    EXPECT_NEAR(glm::distance(before, after), 0.0f, 1e-4f);
    ASSERT_TRUE(session_->Undo());
  }
}

// A drag sends an edit each frame: one undo step. Hundreds of steps undo in full.
TEST_F(EditorSessionTest, ADragIsOneStepAndManyStepsUndoInFull) {
  for (int i = 1; i <= 30; ++i) {
    Outcome o = session_->Apply([&] {
      Edit e = SetField(Doc(), 2, 0, {std::string("Time")}, i);
      e.mergeKey = "drag Time";
      return e;
    });
    ASSERT_TRUE(o.applied);
  }
  session_->History().Seal();
  EXPECT_EQ(session_->History().Size(), 1u);
  for (int i = 0; i < 250; ++i)
    ASSERT_TRUE(Do([&](auto& d) { return SetObjectKey(d, 9, "position", Json::array({i, 0, 0})); }).applied);
  EXPECT_EQ(session_->History().Size(), 251u);
  while (session_->Undo()) {
  }
  EXPECT_EQ(Doc().Text(), kScene);
}

// The capture through the editor, saved, gives the file `vornex capture` writes, and the same error line.
TEST_F(EditorSessionTest, CaptureStoresWhatTheCaptureCommandStores) {
  const fs::path copy = dir / "copy.json";
  std::ofstream(copy) << kScene;
  const auto* look = VornexTemplate::Animations::FindAuthoringCapture("CameraChanger", "GetDataFromCamera");
  ASSERT_TRUE(Do([&](auto& d) { return Capture(d, session_->Live(), 2, 0, *look); }).applied);
  ASSERT_TRUE(session_->Save());
  const auto r = test::RunVornexCommand("capture", {copy.string(), "Look/CameraChanger.GetDataFromCamera"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadText(file_), test::ReadText(copy));
  EXPECT_NE(test::ReadText(file_), kScene);

  // Without its camera: no change, and the line `vornex capture` prints after its own prefix.
  ASSERT_TRUE(Do([](auto& d) { return SetField(d, 2, 0, {std::string("Camera")}, nullptr); }).applied);
  ASSERT_TRUE(session_->Save());
  std::ofstream(copy, std::ios::trunc) << test::ReadText(file_);
  const size_t steps = session_->History().Size();
  ASSERT_TRUE(Do([&](auto& d) { return Capture(d, session_->Live(), 2, 0, *look); }).applied);
  EXPECT_EQ(session_->History().Size(), steps);
  const auto failed = test::RunVornexCommand("capture", {copy.string(), "Look/CameraChanger.GetDataFromCamera"}, dir);
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("vornex capture: " + session_->Log().back()), std::string::npos) << failed.err << "\n"
                                                                                             << session_->Log().back();
}

// A selection of several objects deletes and duplicates as one step; an object under another selected one
// goes with it, not twice; a key set on all of them is one step too.
TEST_F(EditorSessionTest, SeveralObjectsDeleteAndDuplicateAsOneStep) {
  const std::string before = Doc().Text();
  ASSERT_TRUE(Do([](auto& d) { return DeleteObjects(d, {5, 4, 7}); }).applied);
  EXPECT_EQ(session_->History().Size(), 1u);
  EXPECT_EQ(session_->History().UndoDescription(), "delete 2 objects");
  for (int gone : {4, 5, 7}) EXPECT_FALSE(Doc().Find(gone)) << gone;
  EXPECT_TRUE(Doc().Find(3));
  // Both listeners of the pad aimed at what went.
  EXPECT_TRUE(Entry(6)["components"][0]["fields"]["onTriggerEnter"].empty()) << Entry(6).dump();
  ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), before);

  ASSERT_TRUE(Do([](auto& d) { return DuplicateObjects(d, {3, 4, 9}); }).applied);
  EXPECT_EQ(session_->History().UndoDescription(), "duplicate 2 objects");
  std::map<std::string, int> named;
  for (const Json& e : Doc().Section("objects")) ++named[e.value("name", "")];
  EXPECT_EQ(named["Group (copy)"], 1);
  EXPECT_EQ(named["Switch"], 2) << "copied once, with its group";
  EXPECT_EQ(named["Button"], 2);
  EXPECT_EQ(named["Empty (copy)"], 1);
  ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), before);
  EXPECT_FALSE(Do([](auto& d) { return DeleteObjects(d, {}); }).applied);

  // A key set on several at once: a pose's element alone, each keeping its others (a missing scale is 1s).
  ASSERT_TRUE(Do([](auto& d) { return SetObjectKeys(d, {3, 4, 9}, "position", 2.5, 1); }).applied);
  ASSERT_TRUE(Do([](auto& d) { return SetObjectKeys(d, {3, 9}, "scale", 3, 0); }).applied);
  ASSERT_TRUE(Do([](auto& d) { return SetObjectKeys(d, {4, 9}, "tag", "Wall"); }).applied);
  EXPECT_EQ(Entry(3)["position"], Json::parse("[10, 2.5, 0]"));
  EXPECT_EQ(Entry(4)["position"], Json::parse("[1, 2.5, 0]"));
  EXPECT_EQ(Entry(9)["position"], Json::parse("[0, 2.5, 0]"));
  EXPECT_EQ(Entry(9)["scale"], Json::parse("[3, 1, 1]"));
  EXPECT_EQ(Entry(3)["rotation"], Json::parse("[0, 90, 0]")) << "untouched";
  EXPECT_EQ(Entry(4)["tag"], "Wall");
  EXPECT_EQ(session_->Live().Find(9)->Tag(), "Wall");
  EXPECT_EQ(session_->History().UndoDescription(), "set tag of 2 objects");
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), before);
  EXPECT_FALSE(Do([](auto& d) { return SetObjectKeys(d, {3}, "name", "x", 0); }).applied) << "a name has no elements";
}

// A component's field set on several objects is one step, each object's own
// entry changed; a vector's element moved on all keeps each one's others.
TEST_F(EditorSessionTest, AComponentFieldSetOnSeveralObjectsIsOneStep) {
  const std::string before = Doc().Text();
  ASSERT_TRUE(Do([](auto& d) { return AddComponent(d, 9, *ComponentType::Find("Camera")); }).applied);
  const size_t steps = session_->History().Size();
  ASSERT_TRUE(Do([](auto& d) { return SetFields(d, {{1, 0, 75}, {9, 0, 75}}, {std::string("fieldOfView")}); }).applied);
  EXPECT_EQ(session_->History().Size(), steps + 1);
  EXPECT_EQ(session_->History().UndoDescription(), "set Camera.fieldOfView of 2 objects");
  EXPECT_EQ(Entry(1)["components"][0]["fields"]["fieldOfView"], 75);
  EXPECT_EQ(Entry(9)["components"][0]["fields"]["fieldOfView"], 75) << "a field the file lacked is added";
  EXPECT_FLOAT_EQ(session_->Live().Find(9)->GetComponent<Camera>()->fieldOfView, 75.0f);
  // One of them refused: none is changed.
  EXPECT_FALSE(Do([](auto& d) {
                 return SetFields(d, {{1, 0, 10}, {9, 3, 10}}, {std::string("fieldOfView")});
               }).applied);
  EXPECT_EQ(Entry(1)["components"][0]["fields"]["fieldOfView"], 75);
  EXPECT_FALSE(Do([](auto& d) { return SetFields(d, {}, {std::string("fieldOfView")}); }).applied);
  ASSERT_TRUE(session_->Undo());

  // Which component of each other selected object is edited with the one shown: the same n-th of its type.
  ASSERT_TRUE(Do([](auto& d) { return AddComponent(d, 9, *ComponentType::Find("QualitySetting")); }).applied);
  ASSERT_TRUE(Do([](auto& d) { return AddComponent(d, 9, *ComponentType::Find("QualitySetting")); }).applied);
  const struct {
    const char* name;
    int shown;
    size_t component;
    std::vector<Json> others;
    std::optional<std::vector<size_t>> places;
  } shared[] = {
      {"the first of a type", 5, 0, {9, 7}, std::vector<size_t>{1, 0}},
      {"the second of a type", 9, 2, {5}, std::nullopt},
      {"one of them lacks it", 1, 0, {9, 7}, std::nullopt},
      {"a camera on both", 9, 0, {1}, std::vector<size_t>{0}},
      {"no such component", 9, 5, {1}, std::nullopt},
  };
  for (const auto& c : shared) EXPECT_EQ(SameComponentOn(Doc(), c.shown, c.component, c.others), c.places) << c.name;
  ASSERT_TRUE(session_->Undo());
  ASSERT_TRUE(session_->Undo());
  ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), before);

  // What another selected object gets when the shown one changed.
  const struct {
    const char* name;
    Json other, shown, changed, expected;
  } cases[] = {
      {"a vector's moved element", Json::parse("[1, 2, 3]"), Json::parse("[0, 0, 0]"), Json::parse("[0, 5, 0]"),
       Json::parse("[1, 5, 3]")},
      {"a colour's two elements", Json::parse("[0.1, 0.2, 0.3, 1]"), Json::parse("[1, 1, 1, 1]"),
       Json::parse("[0.5, 1, 1, 0.5]"), Json::parse("[0.5, 0.2, 0.3, 0.5]")},
      {"a number", 4, 2, 3, 3},
      {"a list of other length", Json::parse("[7]"), Json::parse("[1, 2]"), Json::parse("[1, 2, 3]"),
       Json::parse("[1, 2, 3]")},
      {"an other with no value", nullptr, Json::parse("[0, 0]"), Json::parse("[1, 0]"), Json::parse("[1, 0]")},
      {"a list of ids", Json::parse("[5, 3]"), Json::parse("[5, 4]"), Json::parse("[5, 9]"), Json::parse("[5, 9]")},
  };
  for (const auto& c : cases) EXPECT_EQ(WithChangedElements(c.other, c.shown, c.changed), c.expected) << c.name;
}

// Objects copied together (duplicated, or copied and pasted) keep their
// references to one another inside the copy; a reference outward stays on
// the original, unless the copy goes into a scene that lacks it.
TEST_F(EditorSessionTest, ObjectsCopiedTogetherPointAtEachOthersCopies) {
  const std::string before = Doc().Text();
  const auto byName = [&](const std::string& name) {
    const Json& objects = Doc().Section("objects");
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
      if (it->value("name", "") == name) return *it;
    ADD_FAILURE() << "no " << name;
    return Json();
  };
  const auto targets = [](const Json& pad) {
    Json out = Json::array();
    for (const Json& l : pad["components"][0]["fields"]["onTriggerEnter"]) out.push_back(l["target"]);
    return out;
  };
  // The pad listens to the button (under the group) and to Other: both copied with it.
  ASSERT_TRUE(Do([](auto& d) { return DuplicateObjects(d, {6, 7, 3}); }).applied);
  EXPECT_EQ(session_->History().UndoDescription(), "duplicate 3 objects");
  const Json padCopy = byName("Pad (copy)");
  const Json buttonCopy = byName("Button");
  EXPECT_EQ(targets(padCopy), Json::array({buttonCopy["id"], byName("Other (copy)")["id"]}));
  EXPECT_EQ(byName("Switch")["components"][0]["fields"]["Objects"],
            Json::array({buttonCopy["id"], byName("Group (copy)")["id"]}));
  EXPECT_EQ(targets(Entry(6)), Json::array({5, 7})) << "the original pad is untouched";
  // The copies stand right after their originals, the ids fresh and distinct.
  const Json& objects = Doc().Section("objects");
  ASSERT_EQ(objects.size(), 14u);
  EXPECT_EQ(objects[5]["name"], "Group (copy)");
  EXPECT_EQ(objects[9]["name"], "Pad (copy)");
  EXPECT_EQ(objects[11]["name"], "Other (copy)");
  std::set<Json> ids;
  for (const Json& e : objects) ids.insert(e["id"]);
  EXPECT_EQ(ids.size(), objects.size());
  ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), before);

  // Copied, then the button deleted, then pasted: the copy of the switch (under the group, which stays)
  // keeps its reference to the group it was copied with and loses the one to the button, gone meanwhile.
  const Json copied = CopyObjects(Doc(), {4, 6});
  ASSERT_TRUE(Do([](auto& d) { return DeleteObject(d, 5); }).applied);
  const size_t logged = session_->Log().size();
  ASSERT_TRUE(Do([&](auto& d) { return PasteObjects(d, copied); }).applied);
  EXPECT_EQ(session_->History().UndoDescription(), "paste 2 objects");
  const Json switchCopy = Doc().Section("objects")[Doc().Section("objects").size() - 3];
  EXPECT_EQ(switchCopy["name"], "Switch");
  EXPECT_EQ(switchCopy["parent"], 3) << "its parent is still there";
  const Json pastedButton = Doc().Section("objects")[Doc().Section("objects").size() - 2];
  EXPECT_EQ(pastedButton["parent"], switchCopy["id"]);
  EXPECT_EQ(switchCopy["components"][0]["fields"]["Objects"], Json::array({pastedButton["id"], 3}))
      << "the button copied with it";
  EXPECT_EQ(targets(Doc().Section("objects").back()), Json::array({pastedButton["id"], 7}));
  EXPECT_EQ(session_->Log().size(), logged) << "nothing cleared";
  ASSERT_TRUE(session_->Undo());
  ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), before);

  // Pasted into another scene: references outward name that scene's objects, so they are cleared and said.
  const fs::path other = dir / "other.json";
  std::ofstream(other) << R"({"objects": [{"id": 7, "name": "Stranger"}]})";
  auto otherWorld = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  EditorSession elsewhere(SceneDocument::Open(other), *otherWorld->world, otherWorld->assets);
  ASSERT_TRUE(elsewhere.Apply([&] { return PasteObjects(elsewhere.Document(), CopyObjects(Doc(), {6})); }).applied);
  const Json pad = elsewhere.Document().Section("objects").back();
  EXPECT_EQ(pad["id"], 8);
  EXPECT_EQ(targets(pad), Json::array()) << pad.dump();
  EXPECT_NE(elsewhere.Log().back().find("onTriggerEnter"), std::string::npos) << elsewhere.Log().back();
  // What the clipboard held is no copy of objects: refused, nothing pasted.
  for (const char* clip : {R"({})", R"({"objects": [{"id": 1}], "scene": 5})", R"({"objects": [{"name": "no id"}]})",
                           R"({"objects": [{"id": 1, "name": 7, "components": [{"type": "SetActive",
                                "fields": {"Objects": [99]}}]}]})"}) {
    const std::string before = elsewhere.Document().Text();
    const Outcome pasted = elsewhere.Apply([&] { return PasteObjects(elsewhere.Document(), Json::parse(clip)); });
    EXPECT_FALSE(pasted.applied) << clip;
    EXPECT_EQ(elsewhere.Document().Text(), before) << clip;
  }
}

// Save As writes the text to the new file as Save writes it and goes on with
// that file; a path it cannot or should not write is refused with the reason,
// and the document, its file and every file on disk are as they were.
TEST_F(EditorSessionTest, SaveAsWritesANewFileAndRefusesBadPathsLosingNothing) {
  ASSERT_TRUE(Do([](auto& d) { return SetObjectKey(d, 9, "name", "Spare"); }).applied);
  const std::string edited = Doc().Text();
  std::ofstream(dir / "taken.json") << "someone's level\n";
  fs::create_directories(dir / "folder.json");
  fs::create_symlink(dir / "taken.json", dir / "link.json");
  const struct {
    const char* name;
    fs::path file;
    const char* reason;
  } refused[] = {
      {"a folder", dir / "folder.json", "folder"},
      {"a missing folder", dir / "missing" / "level.json", "No such file"},
      {"another file", dir / "taken.json", "exists; not replaced"},
      {"a link", dir / "link.json", "symbolic link"},
      {"no name", fs::path(), "no file named"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(session_->SaveAs(c.file, false));
    EXPECT_NE(session_->Log().back().find(c.reason), std::string::npos) << session_->Log().back();
    EXPECT_EQ(Doc().File(), file_);
    EXPECT_TRUE(Doc().Modified());
    EXPECT_EQ(Doc().Text(), edited);
  }
  EXPECT_EQ(test::ReadText(dir / "taken.json"), "someone's level\n");
  EXPECT_TRUE(fs::is_directory(dir / "folder.json"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(test::ReadText(file_), kScene);

  ASSERT_TRUE(session_->SaveAs(dir / "copy.json", false));
  EXPECT_EQ(Doc().File(), dir / "copy.json");
  EXPECT_FALSE(Doc().Modified());
  EXPECT_EQ(test::ReadText(dir / "copy.json"), edited);
  EXPECT_EQ(test::ReadText(file_), kScene) << "the file it came from is kept as it was";
  // Saves go on to the new file; one over the other file only when asked to replace it.
  ASSERT_TRUE(Do([](auto& d) { return SetObjectKey(d, 9, "name", "Later"); }).applied);
  ASSERT_TRUE(session_->Save());
  EXPECT_EQ(test::ReadText(dir / "copy.json"), Doc().Text());
  EXPECT_EQ(test::ReadText(file_), kScene);
  ASSERT_TRUE(session_->SaveAs(dir / "taken.json", true));
  EXPECT_EQ(test::ReadText(dir / "taken.json"), Doc().Text());
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".edit-"), std::string::npos) << entry.path();
}

// Primitives come with their mesh renderer; an object made a template and the template made an object again
// are copies with fresh ids whose inner references point into the copy; each is one step back to the bytes.
TEST_F(EditorSessionTest, PrimitivesAndTemplatesMadeAndInstantiated) {
  const std::string before = Doc().Text();
  ASSERT_TRUE(Do([](auto& d) { return CreatePrimitive(d, nullptr, "Plane"); }).applied);
  const Json& plane = Doc().Section("objects").back();
  EXPECT_EQ(plane["components"], Json::parse(R"([{"type": "MeshRenderer", "fields": {"mesh": "Plane"}}])"));
  EXPECT_NE(session_->Live().Find(plane["id"]), nullptr);

  ASSERT_TRUE(Do([](auto& d) { return MakeTemplate(d, 3); }).applied);
  const Json templates = Doc().Section("templates");
  ASSERT_EQ(templates.size(), 3u) << "the group, its switch and its button";
  EXPECT_EQ(templates[0]["name"], "Group");
  EXPECT_FALSE(templates[0].contains("parent"));
  EXPECT_EQ(templates[1]["parent"], templates[0]["id"]);
  // The switch's list named its button and its group: now the template's own.
  EXPECT_EQ(templates[1]["components"][0]["fields"]["Objects"], Json::array({templates[2]["id"], templates[0]["id"]}));

  const Json templateId = templates[0]["id"];
  ASSERT_TRUE(Do([&](auto& d) { return InstantiateTemplate(d, templateId); }).applied);
  const Json& objects = Doc().Section("objects");
  const Json copy = objects[objects.size() - 3];
  EXPECT_EQ(copy["name"], "Group");
  EXPECT_NE(copy["id"], 3);
  EXPECT_NE(copy["id"], templateId);
  EXPECT_NE(session_->Live().Find(copy["id"]), nullptr);
  EXPECT_EQ(objects.back()["parent"], objects[objects.size() - 2]["id"]) << "the button under the copied switch";

  EXPECT_FALSE(Do([](auto& d) { return InstantiateTemplate(d, 3); }).applied) << "an object is not a template";
  EXPECT_FALSE(Do([&](auto& d) { return MakeTemplate(d, templateId); }).applied) << "a template is one already";
  // A template made of an object under another stands at the top of the templates.
  ASSERT_TRUE(Do([](auto& d) { return MakeTemplate(d, 4); }).applied);
  EXPECT_EQ(Doc().Section("templates")[3]["name"], "Switch");
  EXPECT_FALSE(Doc().Section("templates")[3].contains("parent")) << Doc().Section("templates")[3].dump();
  for (int step = 0; step < 4; ++step) ASSERT_TRUE(session_->Undo());
  EXPECT_EQ(Doc().Text(), before);
}

// Play runs the text as it stands on a world of its own: the edited scene,
// its live world and its history are as they were, during play and after it.
TEST_F(EditorSessionTest, PlayRunsTheSceneApartAndStopLeavesTheEditedSceneAsItWas) {
  const fs::path file = dir / "faller.json";
  std::ofstream(file) << R"({"objects": [{"id": 1, "name": "Faller", "position": [0, 3, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})";
  auto world = MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  EditorSession editing(SceneDocument::Open(file), *world->world, world->assets);
  ASSERT_TRUE(editing.Apply([&] {
                       return SetObjectKey(editing.Document(), 1, "position", Json::array({0, 5, 0}));
                     })
                  .applied);
  const std::string text = editing.Document().Text();
  {
    PlaySession play(editing.Document(), content, VornexTemplate::PlanGameWorld);
    SceneObject* faller = play.GetWorld().FindObjectByName("Faller");
    ASSERT_NE(faller, nullptr);
    EXPECT_FLOAT_EQ(faller->GetTransform().Position().y, 5.0f) << "play starts from the unsaved edit";
    for (int frame = 0; frame < 30; ++frame) EXPECT_TRUE(play.Step(1.0f / 60.0f).empty());
    EXPECT_LT(faller->GetTransform().Position().y, 4.5f) << "it fell in the play world";
    EXPECT_FLOAT_EQ(editing.Live().Find(1)->GetTransform().Position().y, 5.0f);
  }
  EXPECT_EQ(editing.Document().Text(), text);
  EXPECT_FLOAT_EQ(editing.Live().Find(1)->GetTransform().Position().y, 5.0f);
  EXPECT_EQ(editing.History().Size(), 1u);
  EXPECT_EQ(world->world->Time().frameCount, 0u) << "the edited world is never stepped";
}

// Displayed frames as the editor's window gives them: each call begins one,
// `seconds` after the one before, and runs the steps due.
std::function<std::optional<std::vector<std::string>>(double)> DisplayFrames(PlaySession& play) {
  return [&play, now = 100.0](double seconds) mutable {
    now += seconds;
    play.BeginFrame(now);
    return play.Advance();
  };
}

// Paused, a run stands still however long the window goes on; a step runs
// exactly one frame of a sixtieth of a second; going on runs again.
TEST_F(EditorSessionTest, APausedRunStandsStillAndAStepRunsOneFrame) {
  const fs::path file = dir / "faller.json";
  std::ofstream(file) << R"({"objects": [{"id": 1, "name": "Faller", "position": [0, 3, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})";
  const SceneDocument doc = SceneDocument::Open(file);
  PlaySession play(doc, content, VornexTemplate::PlanGameWorld);
  const auto frames = [&] { return play.GetWorld().Time().frameCount; };
  const auto frameOf = DisplayFrames(play);
  const auto height = [&] { return play.GetWorld().FindObjectByName("Faller")->GetTransform().Position().y; };
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(frameOf(1.0 / 60).has_value());
  EXPECT_EQ(frames(), 5u);
  play.SetPaused(true);
  const float stopped = height();
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(frameOf(1.0 / 60).has_value());
  EXPECT_EQ(frames(), 5u);
  EXPECT_FLOAT_EQ(height(), stopped);
  play.StepOnce();
  const double time = play.GetWorld().Time().time;
  EXPECT_TRUE(frameOf(0.25).has_value()) << "the step's frame";
  EXPECT_FALSE(frameOf(0.25).has_value()) << "one frame per step";
  EXPECT_EQ(frames(), 6u);
  EXPECT_NEAR(play.GetWorld().Time().time - time, PlaySession::kStepSeconds, 1e-6);
  EXPECT_LT(height(), stopped);
  EXPECT_TRUE(play.Paused());
  play.SetPaused(false);
  EXPECT_TRUE(frameOf(1.0 / 60).has_value());
  EXPECT_EQ(frames(), 7u) << "the pause's wall time is not caught up";
}

// The run steps as the game does, whatever the editor's frame rate: a second
// of displayed frames at any rate is sixty steps of a sixtieth each (besides
// the first frame's one).
TEST_F(EditorSessionTest, PlayRunsTheGamesFixedStepsAtAnyFrameRate) {
  const fs::path file = dir / "faller.json";
  std::ofstream(file) << R"({"objects": [{"id": 1, "name": "Faller", "position": [0, 3, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})";
  const SceneDocument doc = SceneDocument::Open(file);
  std::optional<float> fallen;  // after a second, at the first rate
  for (const int fps : {25, 60, 90, 144}) {
    SCOPED_TRACE(fps);
    PlaySession play(doc, content, VornexTemplate::PlanGameWorld);
    const World& world = play.GetWorld();
    const auto frameOf = DisplayFrames(play);
    for (int frame = 0; frame <= fps; ++frame) {
      const uint64_t before = world.Time().frameCount;
      if (auto errors = frameOf(1.0 / fps)) {
        EXPECT_TRUE(errors->empty());
        EXPECT_FLOAT_EQ(world.Time().deltaTime, PlaySession::kStepSeconds);
      }
      EXPECT_LE(world.Time().frameCount - before, static_cast<uint64_t>(60 / fps + 1));
    }
    EXPECT_EQ(world.Time().frameCount, 61u) << "a second of displayed frames";
    const float y = world.FindObjectByName("Faller")->GetTransform().Position().y;
    if (!fallen) fallen = y;
    EXPECT_FLOAT_EQ(y, *fallen) << "the same steps, the same fall";
  }
}

// A press counts in the step that holds its moment, after a pause too: at
// 25 frames a second a frame runs two or three steps, and a press early in
// the frame's time is taken by one of its first steps; one at the frame's
// start waits for the next step, which the next frame runs.
TEST_F(EditorSessionTest, APressInPlayCountsInTheStepOfItsMoment) {
  const fs::path file = dir / "empty.json";
  std::ofstream(file) << R"({"objects": [{"id": 1, "name": "Empty"}]})";
  const SceneDocument doc = SceneDocument::Open(file);
  PlaySession play(doc, content, VornexTemplate::PlanGameWorld);
  const Input& input = *play.GetWorld().Get<vx::Input>();
  double now = 100.0;
  const auto frame = [&] {
    now += 0.04;
    play.BeginFrame(now);
  };
  for (int i = 0; i < 10; ++i) {
    frame();
    play.Advance();
  }
  play.SetPaused(true);
  now += 10.0;
  frame();
  play.SetPaused(false);
  for (const bool early : {true, false}) {
    SCOPED_TRACE(early);
    frame();
    play.Advance();
    frame();  // the press came in during the frame before, by the wall clock
    const double at = play.StampOf(early ? now - 0.035 : now);
    play.Input().PointerDown({10.0f, 10.0f}, at);
    const auto steps = play.Advance();
    ASSERT_TRUE(steps.has_value());
    EXPECT_EQ(input.PointerHeld(), early);
    EXPECT_FALSE(input.PointerPressed()) << "pressed before the frame's last step";
    EXPECT_EQ(play.Input().Waiting(), early ? 0u : 1u);
    play.Input().PointerUp({10.0f, 10.0f}, play.StampOf(now));
  }
}

// Played in the editor, a demo level goes as in the game: the first tap lowers
// the line onto the course, the next one starts the run.
TEST_F(EditorSessionTest, TapsInPlayLaunchTheLineAndStartTheRun) {
  const SceneDocument doc = SceneDocument::Open(content / "scenes" / "morning-light.json");
  PlaySession play(doc, content, VornexTemplate::PlanGameWorld);
  UiSystem::Of(play.GetWorld()).SetScreenSize({800.0f, 500.0f});
  const auto frameOf = DisplayFrames(play);
  const auto seconds = [&](double length) {
    for (int frame = 0; frame < static_cast<int>(length * 144); ++frame) frameOf(1.0 / 144);
  };
  const auto tap = [&] {
    play.Input().PointerDown({400.0f, 250.0f});
    seconds(0.05);
    play.Input().PointerUp({400.0f, 250.0f});
  };
  auto* line = play.GetWorld().FindFirst<VornexTemplate::Basic::MainLine>();
  ASSERT_NE(line, nullptr);
  seconds(0.5);
  tap();
  seconds(2.0);
  EXPECT_TRUE(line->Enabled()) << "lowered onto the course";
  EXPECT_FALSE(line->start);
  const Vec3 from = line->GetTransform().Position();
  tap();
  seconds(1.0);
  EXPECT_TRUE(line->start);
  EXPECT_GT(glm::length(line->GetTransform().Position() - from), 1.0f) << "and it runs";
}

}  // namespace
}  // namespace vx::editor
