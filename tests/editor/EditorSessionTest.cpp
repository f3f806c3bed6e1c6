// The editor's command layer without a window: tables of edits applied to a
// small hand-kept scene, undone and redone back to the same bytes; saves that
// change only what was edited; the references a delete, a duplicate or a
// reparent must fix; and a capture that stores what `vornex capture` stores.
#include "VornexTest.h"
#include "editor/EditorSession.h"
#include "editor/EditorWorld.h"
#include "editor/PlaySession.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "game/Animations/AuthoringCaptures.h"
#include "game/GameWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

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

}  // namespace
}  // namespace vx::editor
