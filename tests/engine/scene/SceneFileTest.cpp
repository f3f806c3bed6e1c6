/*
 * Drives scenes from text to live objects and back. Build parses JSON text and builds it into a
 * world with the fixture's asset library, and SaveScene turns a world into JSON again; the tests
 * check the two against each other, against hand-written files and against a table of files that
 * must be refused with nothing left behind. Probe carries fields of many types and static counters
 * for its creation and destruction, which SetUp clears. Later tests cover asset visibility,
 * overrides laid over the file's values, and the observer of event lists.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/FieldOverride.h"
#include "engine/scene/SceneFile.h"
#include "support/SceneTesting.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vx {
namespace {

using testing::Gait;
using testing::Marker;
using testing::Note;
using testing::Probe;
using testing::TempContent;

// Equal field by field; floats may differ in their last bits (Euler angles
// written, read and written again round twice).
void ExpectSameValues(const Json& a, const Json& b, const std::string& path = "") {
  // Numbers are compared before the types are: nlohmann::json keeps signed, unsigned and floating
  // numbers as different types, so a 5 set in code and a 5 read from text would fail the type
  // check though they are equal.
  if (a.is_number() && b.is_number()) {
    if (a.is_number_float() || b.is_number_float())
      EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-4) << path;
    else
      EXPECT_EQ(a.get<int64_t>(), b.get<int64_t>()) << path;
    return;
  }
  // A failed ASSERT leaves only this call, so the callers go on and can report differences in
  // other branches as well.
  ASSERT_EQ(a.type(), b.type()) << path << ": " << a << " vs " << b;
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << path << ": " << a << " vs " << b;
    for (const auto& [key, value] : a.items()) {
      // This has to come before b[key]: on a const json, operator[] with a missing key is
      // undefined.
      ASSERT_TRUE(b.contains(key)) << path << "." << key;
      ExpectSameValues(value, b[key], path + "." + key);
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << path;
    for (size_t i = 0; i < a.size(); ++i) ExpectSameValues(a[i], b[i], path + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(a, b) << path;
  }
}

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::RegisterTestComponents();
    testing::RegisterNoteLoader(assets);
    // The counters are static; without the reset, the checks for an exact count would see Probes
    // from earlier tests in the same run.
    Probe::created = 0;
    Probe::destroyed = 0;
  }
  // The source name given here is what error messages start with. The world is a parameter so that
  // a test can build a second one beside the fixture's, and null overrides mean that the file's
  // values stand.
  BuiltScene Build(World& w, const std::string& text, const std::vector<FieldOverride>* overrides = nullptr) {
    SceneBuildOptions options;
    options.assets = &assets;
    options.overrides = overrides;
    return BuildScene(w, ParseSceneText(text, "scenes/test.json"), options);
  }
  static SceneObject* Named(World& w, std::string_view name) { return w.FindObjectByName(name); }

  // The order matters, as members are destroyed in reverse: the world goes first, while the notes
  // its components point to are still owned by the library.
  TempContent content;
  AssetLibrary assets{content.Root()};
  World world;
};

TEST_F(SceneFileTest, SceneBuiltInCodeSurvivesSaveAndLoadFieldByField) {
  content.Write("notes/hello.txt", "hello");
  Asset& note = assets.Load({"note", "Hello", "notes/hello.txt", std::nullopt, nullptr});

  SceneObject* root = world.CreateObject("Root");
  root->SetTag("Course");
  root->GetTransform().SetLocalPosition({1, 2, 3});
  root->GetTransform().SetLocalEuler({10, 90, 0});
  root->GetTransform().SetLocalScale({2, 2, 2});
  SceneObject* child = world.CreateObject("Child", root);
  child->SetActive(false);
  SceneObject* other = world.CreateObject("Other");
  auto* marker = other->AddComponent<Marker>();
  marker->Value = 9;
  marker->SetEnabled(false);

  auto* p = root->AddComponent<Probe>();
  // The values differ from Probe's defaults (Label "probe", Offset 1, 2, 3, Gain 0.5), so a field
  // lost on the way shows up instead of matching by chance.
  p->Speed = 7.25f;
  p->Count = -4;
  p->Flag = true;
  p->Label = "line \"one\"";
  p->Offset = {0.5f, -1, 4};
  p->Tint = {0.1f, 0.2f, 0.3f, 0.4f};
  p->Mode = Gait::Jump;
  p->Steps = {3, 1, 2};
  p->Config.Gain = 0.75f;
  p->Config.Points = {{1, 2}, {3, 4}};
  // This reference sits inside a record, so saving and loading must also reach references nested
  // within other fields.
  p->Config.Anchor = other;
  p->Target = child;
  auto* peer = other->AddComponent<Probe>();
  p->Peer = peer;
  p->Text = static_cast<Note*>(&note);
  p->OnFire.AddListener(*marker, "Bump");
  p->OnFire.AddListener(*peer, "Add", Json::array({5}));

  // The template holds one reference within itself, to Part, and one out of it, to the Probe on
  // Other; both are checked after loading.
  SceneObject* tmpl = world.CreateTemplate("Spawn");
  SceneObject* tmplChild = world.CreateObject("Part", tmpl);
  auto* tp = tmpl->AddComponent<Probe>();
  tp->Target = tmplChild;
  tp->Peer = peer;
  // A built-in asset needs no declaration; the declared ones after it still get theirs.
  peer->Text = static_cast<Note*>(&assets.Add(std::make_unique<Note>("Builtin", "built in")));
  // What is on its way out is not saved, and a reference to it is saved as none.
  SceneObject* doomed = world.CreateObject("Doomed");
  // The reference is made first and the object destroyed after, and no frame runs before the save,
  // so SaveScene itself has to drop both.
  peer->Target = doomed;
  world.Destroy(*doomed);
  world.Destroy(*world.CreateObject("DoomedChild", root));

  const Json saved = SaveScene(world, &assets);
  ASSERT_TRUE(saved.contains("assets"));
  EXPECT_EQ(saved["assets"][0]["file"], "notes/hello.txt");

  World loaded;
  SceneBuildOptions options;
  options.assets = &assets;
  BuildScene(loaded, ParseSceneText(saved.dump(), "saved.json"), options);
  // Comparing two saves cannot show a field that saving leaves out, since it would be missing from
  // both; the checks on live objects below cover that.
  ExpectSameValues(SaveScene(loaded, &assets), saved);

  // The same values, checked on the live objects, references included.
  SceneObject* r = loaded.FindObjectByName("Root");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Tag(), "Course");
  EXPECT_EQ(r->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  // The rotation passes through Euler angles on its way to the file, so the direction is compared
  // with a tolerance.
  EXPECT_TRUE(Approximately(r->GetTransform().Forward(), root->GetTransform().Forward()));
  EXPECT_EQ(r->GetTransform().LocalScale(), Vec3(2, 2, 2));
  ASSERT_EQ(r->ChildCount(), 1u);
  SceneObject& c = r->Child(0);
  EXPECT_FALSE(c.ActiveSelf());
  auto* lp = r->GetComponent<Probe>();
  ASSERT_NE(lp, nullptr);
  EXPECT_EQ(lp->Speed, 7.25f);
  EXPECT_EQ(lp->Count, -4);
  EXPECT_TRUE(lp->Flag);
  EXPECT_EQ(lp->Label, "line \"one\"");
  EXPECT_EQ(lp->Offset, Vec3(0.5f, -1, 4));
  EXPECT_EQ(lp->Tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(lp->Mode, Gait::Jump);
  EXPECT_EQ(lp->Steps, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(lp->Config.Gain, 0.75f);
  EXPECT_EQ(lp->Config.Points.size(), 2u);
  SceneObject* o = loaded.FindObjectByName("Other");
  EXPECT_EQ(lp->Config.Anchor.Get(), o);
  EXPECT_EQ(lp->Target.Get(), &c);
  EXPECT_EQ(lp->Peer.Get(), o->GetComponent<Probe>());
  EXPECT_EQ(lp->Text.Get(), &note);  // assets are shared, not copied
  EXPECT_FALSE(o->GetComponent<Marker>()->Enabled());
  EXPECT_TRUE(lp->Enabled());
  EXPECT_EQ(loaded.FindObjectByName("Doomed"), nullptr);
  EXPECT_EQ(loaded.FindObjectByName("DoomedChild"), nullptr);
  EXPECT_EQ(o->GetComponent<Probe>()->Target.Get(), nullptr);
  // Firing proves that the listeners were bound to the loaded objects. Bump takes the Marker from
  // 9 to 10 although it is disabled, and Add brings the peer's Count to 5 with the argument stored
  // in the file.
  lp->Fire();
  EXPECT_EQ(o->GetComponent<Marker>()->Value, 10);
  EXPECT_EQ(o->GetComponent<Probe>()->Count, 5);
  ASSERT_EQ(loaded.TemplateCount(), 1u);
  auto* ltp = loaded.Template(0).GetComponent<Probe>();
  // The reference to Part must lead into the loaded template, not to an object of the scene.
  EXPECT_EQ(ltp->Target.Get(), &loaded.Template(0).Child(0));
  EXPECT_EQ(ltp->Peer.Get(), o->GetComponent<Probe>());
}

TEST_F(SceneFileTest, FieldsNotGivenKeepTheirDefaultsAndReferencesResolveInAnyOrder) {
  // The child comes before its parent and the reference before its target.
  Build(world, R"({"objects": [
    {"id": "kid", "name": "Kid", "parent": 1, "position": [1, 0, 0]},
    {"id": 1, "name": "Holder", "position": [10, 0, 0], "components": [{"type": "Probe", "fields": {"Speed": 4, "Target": "late", "Peer": "late"}}]},
    {"id": "late", "name": "Late", "rotation": [0, 90, 0], "components": [{"type": "Probe"}]}
  ]})");
  // Ids may be numbers or strings, and the file above mixes both kinds.
  SceneObject* holder = Named(world, "Holder");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->ChildCount(), 1u);
  EXPECT_EQ(holder->Child(0).Name(), "Kid");
  // Holder is neither turned nor scaled, so Kid's x is 10 + 1 = 11.
  EXPECT_EQ(holder->Child(0).GetTransform().Position(), Vec3(11, 0, 0)) << "positions are local to the parent";
  auto* p = holder->GetComponent<Probe>();
  // Speed comes from the file; Label, Offset and Gain below are Probe's own defaults.
  EXPECT_EQ(p->Speed, 4.0f);
  EXPECT_EQ(p->Label, "probe");
  EXPECT_EQ(p->Offset, Vec3(1, 2, 3));
  EXPECT_EQ(p->Config.Gain, 0.5f);
  // Both fields hold the id "late"; the field's type decides whether it yields the object or the
  // Probe on it.
  EXPECT_EQ(p->Target.Get(), Named(world, "Late"));
  EXPECT_EQ(p->Peer.Get(), Named(world, "Late")->GetComponent<Probe>());
  // Creation hooks ran once the whole scene existed, references set.
  EXPECT_EQ(Probe::created, 2);
  EXPECT_TRUE(p->targetResolvedAtCreate);
  EXPECT_TRUE(Approximately(Named(world, "Late")->GetTransform().Forward(), kRight));
}

TEST_F(SceneFileTest, SiblingsKeepTheOrderOfTheFile) {
  Build(world, R"({"objects": [
    {"id": 3, "name": "B", "parent": 1}, {"id": 4, "name": "Deep", "parent": 3},
    {"id": 2, "name": "A", "parent": 1}, {"id": 5, "name": "C", "parent": 1}, {"id": 1, "name": "P"}]})");
  // P comes last in the file, after all its children. Deep stands between B and A but belongs to
  // B, so P has three children.
  SceneObject* p = Named(world, "P");
  ASSERT_EQ(p->ChildCount(), 3u);
  EXPECT_EQ(p->Child(0).Name(), "B");
  EXPECT_EQ(p->Child(1).Name(), "A");
  EXPECT_EQ(p->Child(2).Name(), "C");

  // A course row of many pieces, children listed before and after their parents.
  World many;
  std::string objects;
  std::vector<std::string> expected;
  // Names count down from piece39 while ids count up from 100, so sorting by name would not give
  // the file's order. Row follows the step i = 20, leaving 21 pieces before their parent and 19
  // after it.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "piece" + std::to_string(39 - i);
    objects += fmt::format(R"({{"id": {}, "name": "{}", "parent": 1}}, )", 100 + i, name);
    // Each piece is followed by a child of its own, so two children of Row never stand side by
    // side in the text. Ids from 200 up cannot meet those of the pieces, 100 to 139.
    objects += fmt::format(R"({{"id": {}, "name": "glow", "parent": {}}}, )", 200 + i, 100 + i);
    expected.push_back(name);
    if (i == 20) objects += R"({"id": 1, "name": "Row"}, )";
  }
  objects += R"({"id": 2, "name": "After"})";
  Build(many, R"({"objects": [)" + objects + "]}");
  SceneObject* row = Named(many, "Row");
  std::vector<std::string> names;
  for (size_t i = 0; i < row->ChildCount(); ++i) names.push_back(row->Child(i).Name());
  EXPECT_EQ(names, expected);
}

TEST_F(SceneFileTest, RequiredComponentsTheFileOmitsAreAddedAfterTheListedOnes) {
  // Listed after the one that needs it, the file's Marker is the only one;
  // where the file lists none, one with its defaults follows the listed components.
  Build(world, R"({"objects": [
    {"id": 1, "name": "Listed", "components": [{"type": "MarkerUser"}, {"type": "Marker", "fields": {"Value": 5}}]},
    {"id": 2, "name": "Omitted", "components": [{"type": "MarkerUser"}, {"type": "Probe"}]}
  ]})");
  SceneObject* listed = Named(world, "Listed");
  // MarkerUser is read first and needs a Marker; adding one at that point would leave two once the
  // listed one follows.
  ASSERT_EQ(listed->GetComponents<Marker>().size(), 1u);
  EXPECT_EQ(listed->GetComponent<Marker>()->Value, 5);
  SceneObject* omitted = Named(world, "Omitted");
  ASSERT_EQ(omitted->Components().size(), 3u);
  EXPECT_EQ(omitted->Components()[2]->Type().name, "Marker");
  EXPECT_EQ(omitted->GetComponent<Marker>()->Value, 1);
}

struct BadFile {
  const char* what;
  const char* text;
  std::vector<const char*> fragments;  // all must be in the one message
};

// googletest finds PrintTo by argument-dependent lookup; without it a failing row would be printed
// as raw bytes.
void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.what; }

class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFileTest, IsRefusedWholeWithOneMessageAndLeavesNothing) {
  const BadFile& bad = GetParam();
  ErrorCapture errors;
  try {
    Build(world, bad.text);
    FAIL() << "accepted: " << bad.what;
  } catch (const SceneError& e) {
    const std::string message = e.what();
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(message.rfind("scenes/test.json: ", 0), 0u) << message;
    for (const char* f : bad.fragments)
      EXPECT_NE(message.find(f), std::string::npos) << "missing \"" << f << "\" in: " << message;
  }
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(world.RootCount(), 0u);
  EXPECT_EQ(world.TemplateCount(), 0u);
  EXPECT_EQ(world.FindFirst<Probe>(), nullptr);
  // Good's Probe must not have reached its creation hook, and so it owes no destruction either.
  EXPECT_EQ(Probe::created, 0);
  EXPECT_EQ(Probe::destroyed, 0);
  // A frame is run so that a creation hook left waiting in the world would show up.
  world.Frame(1.0f / 60);
  EXPECT_EQ(Probe::created, 0);
}

// Each file has a good object first, so a refusal must also take that back.
#define GOOD R"({"id": 100, "name": "Good", "components": [{"type": "Probe"}]})"
// GOOD is a string literal that joins the raw strings around it. Its id 100 serves as the
// duplicate in some rows and as the listener's target in others. The number rows include values
// that a plain cast would hide: cut to 32 bits, 4294967296 becomes 0 and 4294967299 becomes 3,
// while -2147483649, one below the smallest int32_t, becomes 2147483647. 18446744073709551615 fits
// an unsigned 64-bit integer but not a signed one, and 1e300 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFileTest,
    ::testing::Values(
        BadFile{"malformed", R"({"objects": [)" GOOD R"(,})", {"malformed JSON", "line 1"}},
        BadFile{"not an object", R"([1, 2])", {"expected an object"}},
        BadFile{"unknown top-level key", R"({"objets": []})", {"unknown key \"objets\""}},
        BadFile{"unknown component type",
                R"({"objects": [)" GOOD R"(, {"id": 1, "name": "Box", "components": [{"type": "Nope"}]}]})",
                {"object 1 \"Box\"", "unknown component type \"Nope\""}},
        BadFile{"unknown field",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Sped": 1}}]}]})",
                {"object 1 \"Box\"", "component Probe", "field Sped", "unknown field"}},
        BadFile{"wrong value type",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Speed": "fast"}}]}]})",
                {"object 1 \"Box\"", "field Speed", "expected a number, got a string"}},
        BadFile{
            "wrong type deep in a record",
            R"({"objects": [)" GOOD
            R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Config": {"Points": [[1, 2], [3]]}}}]}]})",
            {"field Config.Points[1]", "expected an array of 2 numbers"}},
        BadFile{"enumeration as text",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Mode": "Run"}}]}]})",
                {"field Mode", "enumeration number"}},
        BadFile{"dangling reference",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Target": 99}}]}]})",
                {"object 1 \"Box\"", "field Target", "no object with id 99"}},
        BadFile{"component reference to an object without one",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Peer": 2}}]}, {"id": 2}]})",
                {"field Peer", "object 2 has no Probe"}},
        BadFile{
            "listener with an unknown operation",
            R"({"objects": [)" GOOD
            R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"OnFire": [{"target": 100, "operation": "Nope"}]}}]}]})",
            {"field OnFire[0]", "operation \"Nope\""}},
        BadFile{
            "listener without an operation",
            R"({"objects": [)" GOOD
            R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"OnFire": [{"target": 100}]}}]}]})",
            {"field OnFire[0]", "needs \"target\" and \"operation\""}},
        BadFile{
            "listener with the wrong number of arguments",
            R"({"objects": [)" GOOD
            R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"OnFire": [{"target": 100, "operation": "Fire", "args": [1]}]}}]}]})",
            {"field OnFire[0]", "Probe.Fire takes 0 argument(s)"}},
        BadFile{"duplicate id", R"({"objects": [)" GOOD R"(, {"id": 100, "name": "Again"}]})", {"duplicate id 100"}},
        BadFile{"duplicate id across objects and templates",
                R"({"objects": [)" GOOD R"(], "templates": [{"id": 100}]})",
                {"duplicate id 100"}},
        BadFile{"parent cycle",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "A", "parent": 2}, {"id": 2, "name": "B", "parent": 1}]})",
                {"parent cycle", "1 -> 2 -> 1"}},
        BadFile{"own parent",
                R"({"objects": [)" GOOD R"(, {"id": 1, "name": "A", "parent": 1}]})",
                {"parent cycle: 1 -> 1"}},
        BadFile{"missing parent",
                R"({"objects": [)" GOOD R"(, {"id": 1, "name": "A", "parent": 7}]})",
                {"object 1 \"A\"", "field parent", "no object with id 7"}},
        BadFile{"scene object under a template",
                R"({"objects": [)" GOOD R"(, {"id": 1, "name": "A", "parent": 2}], "templates": [{"id": 2}]})",
                {"object 1 \"A\"", "part of a template"}},
        BadFile{"bad pose",
                R"({"objects": [)" GOOD R"(, {"id": 1, "name": "A", "position": [1, 2]}]})",
                {"object 1 \"A\"", "field position", "expected an array of 3 numbers"}},
        BadFile{"unknown object key",
                R"({"objects": [)" GOOD R"(, {"id": 1, "name": "A", "colour": 1}]})",
                {"object 1 \"A\"", "unknown key \"colour\""}},
        BadFile{"no id", R"({"objects": [)" GOOD R"(, {"name": "A"}]})", {"objects[1] has no \"id\""}},
        BadFile{
            "bad template field",
            R"({"objects": [)" GOOD
            R"(], "templates": [{"id": 5, "name": "T", "components": [{"type": "Probe", "fields": {"Flag": 1}}]}]})",
            {"template 5 \"T\"", "field Flag", "expected a boolean"}},
        BadFile{"undeclared asset",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"Text": "Missing"}}]}]})",
                {"field Text", "no note named \"Missing\""}},
        BadFile{"asset path out of the content folder",
                R"({"assets": [{"kind": "note", "name": "N", "file": "../secret.txt"}], "objects": [)" GOOD R"(]})",
                {"note \"N\"", "outside the content folder"}},
        BadFile{"absolute asset path",
                R"({"assets": [{"kind": "note", "name": "N", "file": "/etc/passwd"}], "objects": [)" GOOD R"(]})",
                {"note \"N\"", "absolute"}},
        BadFile{"number beyond a double",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Speed": 1e400}}]}]})",
                {"a number does not fit a double", "1e400"}},
        BadFile{"float beyond the float range",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Speed": -1e39}}]}]})",
                {"object 1 \"Box\"", "field Speed", "does not fit a float"}},
        BadFile{"pose beyond the float range",
                R"({"objects": [)" GOOD R"(, {"id": 1, "name": "A", "scale": [1, 1e300, 1]}]})",
                {"object 1 \"A\"", "field scale", "does not fit a float"}},
        BadFile{"integer that does not fit its field",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Count": 4294967296}}]}]})",
                {"field Count", "4294967296 does not fit", "-2147483648 to 2147483647"}},
        BadFile{
            "negative integer that does not fit",
            R"({"objects": [)" GOOD
            R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Steps": [1, -2147483649]}}]}]})",
            {"field Steps[1]", "does not fit"}},
        BadFile{"enumeration beyond 32 bits",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Mode": 4294967299}}]}]})",
                {"field Mode", "does not fit", "enumeration number"}},
        BadFile{"enumeration below 32 bits",
                R"({"objects": [)" GOOD
                R"(, {"id": 1, "name": "Box", "components": [{"type": "Probe", "fields": {"Mode": -4294967296}}]}]})",
                {"field Mode", "does not fit", "enumeration number"}},
        BadFile{"id beyond 64 bits",
                R"({"objects": [)" GOOD R"(, {"id": 18446744073709551615, "name": "A"}]})",
                {"18446744073709551615 does not fit 64 bits"}},
        BadFile{"asset declared twice",
                R"({"assets": [{"kind": "note", "name": "N", "params": {"text": "a"}},
                               {"kind": "note", "name": "N", "params": {"text": "b"}}], "objects": [)" GOOD R"(]})",
                {"note \"N\" is declared twice"}},
        BadFile{"unknown asset kind",
                R"({"assets": [{"kind": "hologram", "name": "H"}], "objects": [)" GOOD R"(]})",
                {"unknown asset kind \"hologram\""}}),
    [](const ::testing::TestParamInfo<BadFile>& param) {
      // Test names may hold only letters, digits and underscores: "own parent" becomes own_parent.
      // The names must also stay distinct, so a new row needs a text in what that differs from the
      // others in more than punctuation.
      std::string name;
      // isalnum is undefined for negative values other than EOF, and a plain char can be negative,
      // hence the cast.
      for (const char* c = param.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });
#undef GOOD

// A save that cannot be written whole (a full disk) is an error, not a short file.
TEST_F(SceneFileTest, ASaveThatCannotBeWrittenIsAnError) {
  world.CreateObject("Root");
  // /dev/full opens normally and fails when data is written to it, so the error comes from the
  // writing or the flush; the second path fails earlier, its folder not being there.
  EXPECT_THROW(SaveSceneFile(world, "/dev/full", &assets), SceneError);
  EXPECT_THROW(SaveSceneFile(world, content.Root() / "missing" / "scene.json", &assets), SceneError);
}

// An asset another scene declared is in the library, but a scene that does
// not declare it may not use it: it would load only after that other scene.
TEST_F(SceneFileTest, AnAssetOnlyAnotherSceneDeclaredIsRefused) {
  AssetSource source;
  source.kind = "note";
  source.name = "Elsewhere";
  source.params = std::make_shared<const Json>(Json{{"text", "x"}});
  // The note goes straight into the library that Build uses, so it can be found there; only the
  // missing declaration in the scene can cause the refusal.
  assets.Load(source);
  try {
    Build(world, R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"Text": "Elsewhere"}}]}]})");
    ADD_FAILURE() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("no note named \"Elsewhere\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(SceneFileTest, OverridesApplyToEveryComponentOfTheirTypeIncludingTemplates) {
  // An override reads Type.Field=value, and the field may be a path into a record, as in
  // Config.Gain. Text that is not JSON, such as plain words, is taken as a string.
  const std::vector<FieldOverride> overrides = {ParseFieldOverride("Probe.Speed=9.5"),
                                                ParseFieldOverride("Probe.Config.Gain=2"),
                                                ParseFieldOverride("Probe.Label=plain words")};
  Build(world, R"({"objects": [
      {"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"Speed": 1}}, {"type": "Marker"}]},
      {"id": 2, "name": "B", "components": [{"type": "Probe"}]}],
    "templates": [{"id": 3, "name": "T", "components": [{"type": "Probe"}]}]})",
        &overrides);
  // A has Speed 1 in the file and B does not give it; both end at 9.5, so overrides win over the
  // file and over defaults alike.
  for (const char* name : {"A", "B"}) {
    auto* p = Named(world, name)->GetComponent<Probe>();
    EXPECT_EQ(p->Speed, 9.5f) << name;
    EXPECT_EQ(p->Config.Gain, 2.0f) << name;
    EXPECT_EQ(p->Label, "plain words") << name;
  }
  EXPECT_EQ(world.Template(0).GetComponent<Probe>()->Speed, 9.5f);
  // The Marker beside A's Probe is of another type and keeps its default of 1.
  EXPECT_EQ(Named(world, "A")->GetComponent<Marker>()->Value, 1);
}

TEST_F(SceneFileTest, BadOverridesAreNamed) {
  // No "=", an unknown type, an unknown field, an empty field and no field at all: each is refused
  // while the override is parsed, before there is a scene.
  EXPECT_THROW(ParseFieldOverride("Probe.Speed"), std::invalid_argument);
  EXPECT_THROW(ParseFieldOverride("Nope.Speed=1"), std::invalid_argument);
  EXPECT_THROW(ParseFieldOverride("Probe.Sped=1"), std::invalid_argument);
  EXPECT_THROW(ParseFieldOverride("Probe.=1"), std::invalid_argument);
  EXPECT_THROW(ParseFieldOverride("Probe=1"), std::invalid_argument);
  // Nesting 100000 deep must end in the ordinary exception; a reader that recursed for each
  // bracket without a limit could exhaust the stack.
  EXPECT_THROW(ParseFieldOverride("Probe.Offset=" + std::string(100000, '[') + std::string(100000, ']')),
               std::invalid_argument);
  // [1] is well-formed JSON, so parsing accepts it; that it is no number for Speed comes out only
  // when the scene is built.
  const std::vector<FieldOverride> overrides = {ParseFieldOverride("Probe.Speed=[1]")};
  try {
    Build(world, R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Probe"}]}]})", &overrides);
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("override Probe.Speed=[1]: field Speed: expected a number"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(SceneFileTest, EventListsAreLabelledByObjectAndFieldForTheObserver) {
  Build(world, R"({"objects": [
    {"id": 1, "name": "Button", "components": [{"type": "Probe", "fields": {"OnFire": [{"target": 2, "component": "Marker", "operation": "Bump"}]}}]},
    {"id": 2, "name": "Lamp", "components": [{"type": "Marker"}]}]})");
  std::vector<std::string> fired;
  // The observer is set for the whole class, not for one list, and the lambda refers to the local
  // fired, so it must be cleared again before the test ends.
  EventList::SetObserver([&](const EventList& e) { fired.push_back(e.label); });
  Named(world, "Button")->GetComponent<Probe>()->Fire();
  EventList::SetObserver(nullptr);
  // The label is made of the object's name, the component's type and the field.
  EXPECT_EQ(fired, std::vector<std::string>{"Button/Probe.OnFire"});
  // The observer only watches: Bump still ran and took the Marker from its default 1 to 2.
  EXPECT_EQ(Named(world, "Lamp")->GetComponent<Marker>()->Value, 2);
}

}  // namespace
}  // namespace vx
