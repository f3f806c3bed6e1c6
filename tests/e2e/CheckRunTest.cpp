// `vornex check` on small levels, each with one fault a level maker makes,
// and on the shipped course, whose guide markers play it to a win.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::ReadText;
using vx::test::Result;
using vx::test::RunVornexCommand;

// Shows which verdict vornex check gives on changed copies of one valid level. SetUp parses that
// level afresh for the running test; a test copies it, edits the copy through the JSON helpers and
// hands it to Check, which writes it out, runs the command and returns its result. Faults found in
// a loaded level are read from standard output, while scenes that do not load and bad requests are
// read from the result's error text. Exit status 0 is a pass, 1 a scene that fails and 2 a request
// that cannot be carried out.
class CheckRunTest : public vx::test::VornexTest {
 protected:
  void SetUp() override {
    VornexTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this line the
    // parse would go on with a root that may not be set.
    if (HasFatalFailure()) return;
    level = Json::parse(ReadText(root / "tests" / "e2e" / "first-level.json"));
  }

  // Writes the scene and checks it; standard output in `out`.
  Result Check(const Json& scene, std::string& out, std::vector<std::string> extra = {}) {
    // The name is fixed and a later call overwrites the earlier scene. The expected texts
    // "level.json: ok" and "level.json: 1 fault" depend on it.
    const fs::path file = dir / "level.json";
    // The unnamed stream closes at the end of this statement, so the whole scene is written before
    // vornex opens it.
    std::ofstream(file) << scene.dump(1);
    std::vector<std::string> args = {file.string(), "--content", content.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = RunVornexCommand("check", args, dir, dir / "out.txt");
    out = ReadText(dir / "out.txt");
    return r;
  }

  // The reference points into the scene, so adding to or erasing from its objects array can leave
  // it dangling. An id that is not found throws, which fails the test instead of leaving a scene
  // unspoiled.
  static Json& Object(Json& scene, const std::string& id) {
    for (Json& o : scene["objects"])
      if (o["id"] == id) return o;
    throw std::runtime_error("no object " + id);
  }
  // The object and its children.
  static void Remove(Json& scene, const std::string& id) {
    Json& objects = scene["objects"];
    // Runs from the back so that an erase shifts only elements already visited. An object without
    // a parent yields null here, which equals no id. Direct children go with the object;
    // grandchildren stay.
    for (size_t i = objects.size(); i-- > 0;)
      if (objects[i]["id"] == id || objects[i].value("parent", Json()) == id) objects.erase(i);
  }
  static void RemoveComponent(Json& object, const std::string& type) {
    Json& comps = object["components"];
    for (size_t i = 0; i < comps.size(); ++i)
      if (comps[i]["type"] == type) comps.erase(i);
  }

  Json level;
};

TEST_F(CheckRunTest, AGoodLevelPassesAndEachFaultFailsNamingWhatToMend) {
  std::string out;
  // The unchanged level has to pass first, or a failure below could not be put down to the change
  // made. Check fills the output before the failure message reads it.
  ASSERT_EQ(Check(level, out).status, 0) << out;
  EXPECT_NE(out.find("level.json: ok"), std::string::npos) << out;

  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* message;
  };
  // Some changes go by index: assets[3] must stay the song, and the wall's components[0] the one
  // that takes a mesh.
  const Case cases[] = {
      {"the line without a body", [](Json& s) { RemoveComponent(Object(s, "line"), "Rigidbody"); },
       "the line (object \"Line\") has no Rigidbody"},
      {"the line's collider a trigger",
       [](Json& s) {
         // Assigning the fields replaces them all, so whatever else the collider had set is
         // dropped along with its solidity.
         for (Json& c : Object(s, "line")["components"])
           if (c["type"] == "BoxCollider") c["fields"] = {{"IsTrigger", true}};
       },
       "the line (object \"Line\") has no solid collider"},
      {"a wall without a collider", [](Json& s) { RemoveComponent(Object(s, "wall"), "BoxCollider"); },
       "object \"Wall\" is tagged \"Wall\" but has no solid collider"},
      {"no kill floor", [](Json& s) { Remove(s, "killFloor"); }, "no \"Wall\" below the course at x -1.0, z -1.5"},
      {"a kill floor under half the course",
       [](Json& s) {
         Object(s, "killFloor")["scale"] = {40, 1, 14};
       },
       "no \"Wall\" below the course at x"},
      {"a kill floor above the lowest floor", [](Json& s) { Object(s, "killFloor")["position"][1] = 0.2; },
       "no \"Wall\" below the course"},
      {"a wall whose collider is switched off",
       [](Json& s) {
         // The collider is still listed in the scene, yet the expected message is the same as when
         // it is removed.
         for (Json& c : Object(s, "wall")["components"])
           if (c["type"] == "BoxCollider") c["enabled"] = false;
       },
       "object \"Wall\" is tagged \"Wall\" but has no solid collider"},
      {"two lines",
       [](Json& s) {
         // A copy, not a reference, because the push_back below may move the objects.
         Json copy = Object(s, "line");
         copy["id"] = "line2";
         copy["name"] = "Line 2";
         copy["position"] = {0, 1, 1};
         s["objects"].push_back(copy);
       },
       "2 lines (MainLine): a level has one"},
      {"a song that cannot be read", [](Json& s) { s["assets"][3]["file"] = "songs/missing.ogg"; },
       "the song \"Song\" cannot be read"},
      {"a mesh whose file does not exist",
       [](Json& s) {
         s["assets"].push_back({{"kind", "mesh"}, {"name", "Rock"}, {"file", "scenery/no-such-rock.glb"}});
         Object(s, "wall")["components"][0]["fields"]["mesh"] = "Rock";
       },
       "the mesh \"Rock\" names the file \"scenery/no-such-rock.glb\", which does not exist"},
      {"a mesh whose file is not a model",
       [](Json& s) {
         // Nothing in the scene uses this mesh, so the fault has to come from the asset entry
         // itself.
         s["assets"].push_back({{"kind", "mesh"}, {"name", "Rock"}, {"file", "songs/neon-steps.ogg"}});
       },
       "the mesh \"Rock\" names the file \"songs/neon-steps.ogg\", which cannot be read"},
      {"a turn trigger without a trigger volume",
       [](Json& s) {
         s["objects"].push_back({{"id", "turn"},
                                 {"name", "Turn"},
                                 {"position", {11, 1, 0}},
                                 {"components", {{{"type", "ChangeDirection"}}}}});
       },
       "object \"Turn\": ChangeDirection acts when the line enters its trigger volume, but the object has none"},
  };
  // A body entering a volume hears of it: an object with a Rigidbody needs no volume of its own.
  Json moving = level;
  moving["objects"].push_back({{"id", "mover"},
                               {"name", "Mover"},
                               {"position", {5, 3, 0}},
                               {"components", {{{"type", "Rigidbody"}}, {{"type", "ChangeDirection"}}}}});
  EXPECT_EQ(Check(moving, out).status, 0) << out;
  // A kill floor turned a quarter about y covers what its turned extents cover.
  Json turned = level;
  // The same scale fails above when unturned. The quarter turn lays the 40 along z and the 14
  // along x, which covers the course.
  Object(turned, "killFloor")["scale"] = {40, 1, 14};
  Object(turned, "killFloor")["rotation"] = {0, 90, 0};
  EXPECT_EQ(Check(turned, out).status, 0) << out;

  for (const Case& c : cases) {
    // A fresh copy for each case keeps the faults from adding up.
    Json spoiled = level;
    c.spoil(spoiled);
    const Result r = Check(spoiled, out);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << "\n" << out;
    // Exactly one fault, so a change that sets off a second message fails here even if the
    // expected one is present.
    EXPECT_NE(out.find("level.json: 1 fault"), std::string::npos) << c.what << "\n" << out;
  }
}

// A scene without a line is a menu or a showcase: loaded, and nothing more asked of it.
TEST_F(CheckRunTest, AMenuIsOnlyLoadedAndBadScenesAndNamesFail) {
  std::string out;
  const Json menu = {{"objects", {{{"id", 1}, {"name", "Title"}}}}};
  ASSERT_EQ(Check(menu, out).status, 0) << out;
  EXPECT_NE(out.find("not a level (no MainLine)"), std::string::npos) << out;

  Json bad = level;
  // Field names are case-sensitive: the capital M makes this an unknown field, and the scene does
  // not load.
  Object(bad, "floorA")["components"][0]["fields"] = {{"Material", "Floor"}};
  Result r = Check(bad, out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("field Material: unknown field Material; did you mean material?"), std::string::npos) << r.err;
  bad = level;
  Object(bad, "line")["components"][0]["type"] = "Mainline";
  r = Check(bad, out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("object \"line\" \"Line\": unknown component type \"Mainline\"; did you mean MainLine?"),
            std::string::npos)
      << r.err;

  // Called without Check, which would put a scene file into the arguments. Here the scene is first
  // unknown, then left out.
  r = RunVornexCommand("check", {"nowhere", "--content", content.string()}, dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no scene \"nowhere\""), std::string::npos) << r.err;
  r = RunVornexCommand("check", {"--content", content.string()}, dir);
  EXPECT_EQ(r.status, 2);
}

// The course plays itself by its three markers and wins; without the last it does not.
TEST_F(CheckRunTest, GuideMarkersPlayTheCourseToAWin) {
  Json course = Json::parse(ReadText(content / "scenes" / "course.json"));
  std::string out;
  ASSERT_EQ(Check(course, out).status, 0) << out;
  EXPECT_NE(out.find("autoplay by its 3 guide markers wins: level: won, 100%, 10 diamonds, 2 crowns"),
            std::string::npos)
      << out;

  // The course stays without this marker for the rest of the test; the run without play further
  // down relies on that.
  Remove(course, "guide-3");
  const Result r = Check(course, out);
  EXPECT_EQ(r.status, 1) << out;
  const size_t lost = out.find("fault: autoplay by its 2 guide markers does not win: level: lost");
  ASSERT_NE(lost, std::string::npos) << out;
  // Autoplay ends the run at the loss, not at its time limit (the song and ten seconds).
  const size_t frames = out.find(" frames", lost);
  // Has to hold before the next line, which counts back from this position.
  ASSERT_NE(frames, std::string::npos) << out;
  // Takes the number in front of " frames": for "420 frames" the search back from the space finds
  // the one before 420, and stoi reads from the 4. At 60 frames a second the limit's ten seconds
  // alone would make 600 frames, so a smaller count means that the run stopped early.
  EXPECT_LT(std::stoi(out.substr(out.rfind(' ', frames - 1) + 1)), 600) << out;
  // A time limit too short for the course: the run is still going when it ends.
  Json full = Json::parse(ReadText(content / "scenes" / "course.json"));
  // Uses the full course, which wins when given its time, so the short limit alone makes it fail.
  // An unfinished run counts as a failure, just as a lost one does.
  EXPECT_EQ(Check(full, out, {"--seconds", "4"}).status, 1) << out;
  EXPECT_NE(out.find("does not win: level: still running"), std::string::npos) << out;
  // Lint only: nothing is played.
  ASSERT_EQ(Check(course, out, {"--no-play"}).status, 0) << out;
  // This course lost when played above, so its pass here also shows that autoplay was left out.
  EXPECT_EQ(out.find("autoplay"), std::string::npos) << out;
  EXPECT_NE(out.find("level.json: ok"), std::string::npos) << out;
}

}  // namespace
