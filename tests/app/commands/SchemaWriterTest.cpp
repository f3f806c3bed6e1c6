// What `vornex types` and `vornex schema` say comes from the registry of the
// game's own types, and says enough for a level maker.
#include "app/commands/SchemaWriter.h"
#include "engine/core/ComponentType.h"
#include "game/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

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

}  // namespace
}  // namespace vx::app
