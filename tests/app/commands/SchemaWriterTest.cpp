// What `vornex types` and `vornex schema` say comes from the registry of the
// game's own types, and says enough for a level maker.
#include "app/commands/SchemaWriter.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "game/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace vx::app {
namespace {

using Json = nlohmann::json;

class SchemaWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { VornexTemplate::RegisterGameTypes(); }
};

const Json* FieldNamed(const Json& fields, const std::string& name) {
  for (const Json& f : fields)
    if (f["name"] == name) return &f;
  return nullptr;
}

// What the scene editor needs of each field: the note it shows, the span it
// keeps a number in, and whether it leaves the field out. A table over the
// game's own declarations, so a dropped mark shows here.
TEST_F(SchemaWriterTest, TypesSayWhatTheEditorShowsOfEachField) {
  const struct {
    const char* type;
    const char* field;
    Json help, range;
    bool hidden;
  } cases[] = {
      {"CameraChanger", "FieldOfView", "仅Perspective像机下可使用", Json::array({0, 179}), false},
      {"CameraChanger", "CameraSize", "仅Orthographic像机下可使用", nullptr, false},
      {"LightChanger", "SpotAngle", nullptr, Json::array({1, 179}), false},
      {"LightChanger", "ShadowStrength", nullptr, Json::array({0, 1}), false},
      {"TransformAnimation", "LaunchByTime", "时间启动动画，若为false则是触发器启动", nullptr, false},
      {"TransformAnimation", "WaitTime", "启动动画等待时间，仅LaunchByTime为true时有效", nullptr, false},
      {"MainLine", "mainObjects", nullptr, nullptr, false},
      {"MainLine", "start_audio", nullptr, nullptr, true},
      {"MainLine", "LineMaterial", nullptr, nullptr, true},
      {"MainLine", "Over", nullptr, nullptr, true},
      {"MainLine", "CrownCount", nullptr, nullptr, true},
      {"CameraShake", "quake", nullptr, nullptr, true},
      {"CameraProjectionDynamicChanging", "ChangeProjection", nullptr, nullptr, true},
      {"LowerSetting", "NowIsSetting", nullptr, nullptr, true},
      {"QualitySetting", "vl", nullptr, nullptr, true},
      {"QualitySetting", "id", nullptr, nullptr, true},
      {"QualitySetting", "shower", nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const Json type = DescribeType(*ComponentType::Find(c.type));
    const Json* field = FieldNamed(type["fields"], c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value("help", Json()), c.help);
    EXPECT_EQ(field->value("range", Json()), c.range);
    // Internal fields (scene data may not set them) the editor leaves out too.
    EXPECT_EQ(field->value("hidden", false) || field->value("internal", false), c.hidden);
  }
  EXPECT_NE(TypeText(*ComponentType::Find("CameraShake")).find("  quake: float = 3 (hidden in the editor)\n"),
            std::string::npos);
}

TEST_F(SchemaWriterTest, TypesGiveEachFieldItsTypeDefaultAndValues) {
  const Json line = DescribeType(*ComponentType::Find("MainLine"));
  const Json* objects = FieldNamed(line["fields"], "mainObjects");
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ((*objects)["type"], "record");
  const Json* speed = FieldNamed((*objects)["fields"], "Speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ((*speed)["type"], "float");
  EXPECT_EQ((*speed)["default"], Json::parse("2.4"));  // the float default as typed, not 2.4000000953674316
  const Json* camera = FieldNamed((*objects)["fields"], "MainCamera");
  EXPECT_EQ((*camera)["type"], "component Camera");
  EXPECT_TRUE((*camera)["default"].is_null());

  const Json fog = DescribeType(*ComponentType::Find("Environment"));
  const Json* mode = FieldNamed(fog["fields"], "fogMode");
  EXPECT_EQ((*mode)["default"], 3);
  EXPECT_EQ((*mode)["values"], Json::parse(R"([{"name": "Linear", "value": 1}, {"name": "Exponential", "value": 2},
                                              {"name": "ExponentialSquared", "value": 3}])"));
  const Json changer = DescribeType(*ComponentType::Find("FogChanger"));
  EXPECT_EQ((*FieldNamed(changer["fields"], "Ease"))["default"], "InOutSine");
  EXPECT_EQ((*FieldNamed(changer["fields"], "Ease"))["values"].size(), 31u);

  bool hasGameOver = false;
  for (const Json& op : line["operations"])
    if (op["name"] == "GameOver") hasGameOver = op["arguments"] == Json::parse(R"(["bool", "bool"])");
  EXPECT_TRUE(hasGameOver);

  const std::string text = TypeText(*ComponentType::Find("Environment"));
  EXPECT_NE(text.find("  fogMode: enumeration = 3 (1 Linear, 2 Exponential, 3 ExponentialSquared)\n"),
            std::string::npos)
      << text;
}

// An enumeration field whose values have no names would leave a level maker
// guessing numbers: every one the game registers names them.
TEST_F(SchemaWriterTest, EveryEnumerationFieldNamesItsValues) {
  std::function<void(const RecordLayout&, const std::string&)> walk = [&](const RecordLayout& layout,
                                                                          const std::string& at) {
    for (const FieldInfo& f : layout.fields) {
      const FieldType* t = &f.type;
      while (t->kind == FieldType::Kind::List) t = t->element.get();
      if (t->kind == FieldType::Kind::Enumeration || t->kind == FieldType::Kind::NamedValue) {
        EXPECT_FALSE(t->values.empty()) << at << "." << f.name;
      }
      if (t->kind == FieldType::Kind::Record) walk(t->record(), at + "." + f.name);
    }
  };
  for (const ComponentType* type : ComponentType::Registered()) walk(type->layout, type->name);
}

TEST_F(SchemaWriterTest, TheSchemaTiesEachTypeToItsFields) {
  const Json schema = SceneSchema();
  const Json& d = schema["definitions"];
  const Json& types = d["component"]["properties"]["type"]["enum"];
  EXPECT_EQ(types.size(), ComponentType::Registered().size());
  const Json& line = d["fields of MainLine"];
  EXPECT_EQ(line["additionalProperties"], false);
  EXPECT_EQ(line["properties"]["mainObjects"]["properties"]["Speed"]["type"], "number");
  EXPECT_EQ(line["properties"]["mainObjects"]["properties"]["Speed"]["default"], Json::parse("2.4"));
  EXPECT_EQ(d["fields of Environment"]["properties"]["fogMode"]["enum"], Json::parse("[1, 2, 3]"));
  EXPECT_EQ(d["fields of MeshRenderer"]["properties"]["material"]["type"], Json::parse(R"(["string", "null"])"));
}

// docs/components.md lists every type a scene may name, so a level maker finds
// the new ones there too.
TEST_F(SchemaWriterTest, TheComponentsPageListsEveryType) {
  const char* source = std::getenv("VX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::filesystem::path(source) / "docs" / "components.md");
  std::stringstream text;
  text << in.rdbuf();
  for (const ComponentType* type : ComponentType::Registered())
    EXPECT_NE(text.str().find("`" + type->name + "`"), std::string::npos)
        << "docs/components.md does not list " << type->name << ": add it under the folder that holds it";
}

// The state a component keeps for itself (a spent one-shot turn, a collected
// crown, the menu tab that is on) shows in `vornex types` and in reports, but
// a scene file may not set it: the reader refuses it naming the field, the
// schema leaves it out and a saved scene does not write it.
TEST_F(SchemaWriterTest, InternalStateIsShownButNoSceneSetsIt) {
  const struct {
    const char* type;
    const char* field;
    const char* value;
  } cases[] = {{"ChangeDirection", "Done", "true"},
               {"Crown", "Get", "true"},
               {"Crown", "Used", "true"},
               {"Crown", "ShootAngle", "10"},
               {"LowerSetting", "NowIsTrip", "false"},
               {"LowerSetting", "NowIsSetting", "true"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const Json type = DescribeType(*ComponentType::Find(c.type));
    const Json* described = FieldNamed(type["fields"], c.field);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->value("internal", false), true);
    EXPECT_NE(TypeText(*ComponentType::Find(c.type)).find("internal"), std::string::npos);
    EXPECT_FALSE(SceneSchema()["definitions"]["fields of " + std::string(c.type)]["properties"].contains(c.field));

    const std::string component = std::string(R"({"type": ")") + c.type + R"("})";
    const std::string text = R"({"objects": [{"id": 1, "name": "Piece", "components": [)" + component + "]}]}";
    World world;
    BuildScene(world, ParseSceneText(text, "scenes/test.json"));
    const Json saved = SaveScene(world);
    ASSERT_TRUE(saved.contains("objects") && saved["objects"].size() == 1) << saved;
    EXPECT_FALSE(saved["objects"][0]["components"][0].value("fields", Json::object()).contains(c.field)) << saved;

    Json set = Json::parse(text);
    set["objects"][0]["components"][0]["fields"][c.field] = Json::parse(c.value);
    World refusing;
    try {
      BuildScene(refusing, ParseSceneText(set.dump(), "scenes/test.json"));
      FAIL() << "accepted";
    } catch (const SceneError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(std::string("field ") + c.field + " is the component's own state"), std::string::npos)
          << message;
    }
  }
}

// The menu's arrows act as Left for any number but 1, so a scene may hold
// only their two names' numbers.
TEST_F(SchemaWriterTest, AnArrowTakesOnlyLeftOrRight) {
  for (const int value : {0, 1, 2, -1}) {
    SCOPED_TRACE(value);
    const std::string text = R"({"objects": [{"id": 1, "name": "Arrow", "components": [{"type": "LRButton", )"
                             R"("fields": {"LeftOrRight": )" +
                             std::to_string(value) + "}}]}]}";
    World world;
    try {
      BuildScene(world, ParseSceneText(text, "scenes/test.json"));
      EXPECT_TRUE(value == 0 || value == 1) << "accepted";
    } catch (const SceneError& e) {
      EXPECT_FALSE(value == 0 || value == 1) << e.what();
      EXPECT_NE(std::string(e.what()).find("LeftOrRight"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("0 Left, 1 Right"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vx::app
