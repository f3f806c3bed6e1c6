/*
 * Turns the component registry into two descriptions of scene files: a listing of each type, and a
 * JSON Schema. Both walk a type's RecordLayout recursively and take default values from a freshly
 * created component, written to JSON by WriteRecord. The listing goes through DescribeType, whose
 * JSON FieldLines formats as text; the schema goes through RecordSchema, FieldSchema and
 * TypeSchema, which call each other for nested records. SceneSchema joins the per-type schemas
 * under definitions that other parts reach by $ref. Null and discarded defaults steer what is
 * written, so the two must be kept apart.
 */
#include "app/commands/SchemaWriter.h"

#include "engine/core/Reflection.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace vx::app {

namespace {

using Kind = FieldType::Kind;

// Defaults are 32-bit floats; written as doubles they read 0.30000001192092896.
// The shortest text that reads back as the same float is what a person typed.
void ShortenFloats(Json& value) {
  // Works in place through nested arrays and objects; integers, strings and booleans are left as
  // they are. A float of 1.0 gives the text 1, which parses back as a JSON integer, so such a
  // default shows as 1 and not 1.0.
  if (value.is_number_float()) {
    const float f = static_cast<float>(value.get<double>());
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    if (ec == std::errc()) value = Json::parse(std::string(text, end), nullptr, false);
  } else if (value.is_array() || value.is_object()) {
    for (auto& item : value) ShortenFloats(item);
  }
}

// Gives a number with its name for an Enumeration, as in "0 First, 1 Second", and names alone for
// other kinds. TypeSchema puts this in the description, because the schema's enum there lists bare
// numbers.
std::string ValueNames(const FieldType& t) {
  std::string out;
  for (const EnumName& v : t.values) {
    if (!out.empty()) out += ", ";
    out += t.kind == Kind::Enumeration ? fmt::format("{} {}", v.value, v.name) : std::string(v.name);
  }
  return out;
}

Json DescribeFields(const RecordLayout& layout, const Json& defaults);

Json DescribeField(const FieldInfo& f, const Json& value) {
  // A record inside a list has no one default (each element is written whole): `value` is discarded then.
  Json j = {{"name", f.name}, {"type", f.type.name}};
  // Null is still written, as "default": null; only a discarded value leaves the key out.
  if (!value.is_discarded()) j["default"] = value;
  if (!f.type.values.empty()) {
    Json values = Json::array();
    for (const EnumName& v : f.type.values)
      values.push_back(f.type.kind == Kind::Enumeration ? Json{{"name", v.name}, {"value", v.value}} : Json(v.name));
    j["values"] = std::move(values);
  }
  if (f.type.kind == Kind::Record) j["fields"] = DescribeFields(f.type.record(), value);
  if (f.type.kind == Kind::List && f.type.element->kind == Kind::Record)
    j["fields"] = DescribeFields(f.type.element->record(), Json(Json::value_t::discarded));
  if (!f.help.empty()) j["help"] = f.help;
  if (f.range) j["range"] = {f.range->first, f.range->second};
  if (f.hidden) j["hidden"] = true;
  if (f.internal) j["internal"] = true;
  return j;
}

Json DescribeFields(const RecordLayout& layout, const Json& defaults) {
  Json out = Json::array();
  // Discarded is tested first and handed on unchanged, so it reaches records nested deeper below a
  // list. It is not an object, so without that test it would become null and be written as a
  // default.
  for (const FieldInfo& f : layout.fields)
    out.push_back(DescribeField(f, defaults.is_discarded()                             ? defaults
                                   : defaults.is_object() && defaults.contains(f.name) ? defaults[f.name]
                                                                                       : Json()));
  return out;
}

// The fields of a component of the type as it is made, before any scene sets them.
Json Defaults(const ComponentType& type) {
  const std::unique_ptr<Component> sample = type.create();
  WriteContext ctx;
  Json values = WriteRecord(type.layout, type.record(*sample), ctx);
  ShortenFloats(values);
  return values;
}

// Appends one line per field and recurses for nested ones. Depth 0 indents by two spaces and depth
// 1 by four, since two are fixed in the format. It reads the JSON of DescribeFields, so a key
// renamed there must be renamed here too.
void FieldLines(const Json& fields, int depth, std::string& out) {
  for (const Json& f : fields) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    std::string line = fmt::format("{}  {}: {}", indent, f["name"].get<std::string>(), f["type"].get<std::string>());
    if (f["type"] != "record" && f.contains("default")) line += " = " + f["default"].dump();
    if (f.contains("values")) {
      std::string names;
      for (const Json& v : f["values"]) {
        if (!names.empty()) names += ", ";
        names += v.is_object() ? fmt::format("{} {}", v["value"].get<int>(), v["name"].get<std::string>())
                               : v.get<std::string>();
      }
      line += " (" + names + ")";
    }
    if (f.contains("range")) line += fmt::format(" [{} to {}]", f["range"][0].dump(), f["range"][1].dump());
    if (f.contains("hidden")) line += " (hidden in the editor)";
    if (f.contains("internal")) line += " [internal: shown, not set by scenes]";
    if (f.contains("help")) line += "  -- " + f["help"].get<std::string>();
    out += line + "\n";
    if (f.contains("fields")) FieldLines(f["fields"], depth + 1, out);
  }
}

// ---- the schema ----

Json Ref(const std::string& name) { return {{"$ref", "#/definitions/" + name}}; }

// Equal bounds fix the length: Numbers(3, 3) takes exactly three numbers, while Numbers(3, 4) lets
// the fourth be left out.
Json Numbers(int min, int max) {
  return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", min}, {"maxItems", max}};
}

Json FieldSchema(const FieldInfo& f, const Json& value);

// Lists no required fields, so a scene may set some and omit the rest. A field without a value in
// the defaults gets null here, which FieldSchema reads as no default to write.
Json RecordSchema(const RecordLayout& layout, const Json& defaults) {
  Json properties = Json::object();
  // Internal fields are left out, so the schema refuses them as the reader does.
  for (const FieldInfo& f : layout.fields)
    if (!f.internal)
      properties[f.name] =
          FieldSchema(f, defaults.is_object() && defaults.contains(f.name) ? defaults[f.name] : Json());
  return {{"type", "object"}, {"additionalProperties", false}, {"properties", std::move(properties)}};
}

// Maps one field type to the JSON that a scene file holds for it. Only a record uses the value, to
// hand defaults to its fields; the other kinds get theirs in FieldSchema.
Json TypeSchema(const FieldType& t, const Json& value) {
  switch (t.kind) {
    case Kind::Bool:
      return {{"type", "boolean"}};
    case Kind::Integer:
      return {{"type", "integer"}, {"minimum", t.min}, {"maximum", t.max}};
    case Kind::Number:
      return {{"type", "number"}};
    case Kind::String:
      return {{"type", "string"}};
    case Kind::Enumeration: {
      if (t.values.empty()) return {{"type", "integer"}, {"minimum", t.min}, {"maximum", t.max}};
      Json values = Json::array();
      for (const EnumName& v : t.values) values.push_back(v.value);
      return {{"type", "integer"}, {"enum", std::move(values)}, {"description", ValueNames(t)}};
    }
    case Kind::NamedValue: {
      Json values = Json::array();
      for (const EnumName& v : t.values) values.push_back(v.name);
      return {{"type", "string"}, {"enum", std::move(values)}};
    }
    case Kind::Vector:
      return Numbers(t.size, t.size);
    case Kind::Color:
      return Ref("color");
    case Kind::Rotation:
      return Numbers(3, 3);
    case Kind::List:
      return {{"type", "array"}, {"items", TypeSchema(*t.element, Json())}};
    case Kind::Record:
      return RecordSchema(t.record(), value);
    case Kind::ObjectRef:
      return Ref("reference");
    case Kind::ComponentRef: {
      Json j = Ref("reference");
      j["description"] = fmt::format("the id of an object with a {}", t.target);
      return j;
    }
    case Kind::AssetRef:
      return {{"type", {"string", "null"}}, {"description", fmt::format("the name of a {}", t.target)}};
    case Kind::Events:
      return {{"type", "array"}, {"items", Ref("listener")}};
  }
  return Json::object();
}

Json FieldSchema(const FieldInfo& f, const Json& value) {
  Json j = TypeSchema(f.type, value);
  // A $ref stands alone in draft-07: what goes beside it is wrapped around it.
  if (j.contains("$ref")) j = {{"allOf", {Json{{"$ref", j["$ref"]}}}}};
  // A null is left out, whether the field had no value or its value is null; a record leaves
  // defaults to its fields.
  if (!value.is_null() && f.type.kind != Kind::Record) j["default"] = value;
  // A description already in j, such as an enumeration's value names, goes before the help text;
  // without one the type's name takes its place.
  std::string description = j.value("description", std::string(f.type.name));
  if (!f.help.empty()) description += ". " + f.help;
  j["description"] = description;
  return j;
}

}  // namespace

Json DescribeType(const ComponentType& type) {
  Json j = {{"name", type.name}, {"priority", type.priority}, {"ticks", type.ticks}, {"lateTicks", type.lateTicks}};
  Json required = Json::array();
  for (const RequiredComponent& r : type.required) required.push_back(r.name);
  j["requires"] = std::move(required);
  j["fields"] = DescribeFields(type.layout, Defaults(type));
  Json operations = Json::array();
  for (const OperationInfo& op : type.operations) {
    Json args = Json::array();
    for (const FieldType& a : op.arguments) args.push_back(a.name);
    operations.push_back({{"name", op.name}, {"arguments", std::move(args)}});
  }
  j["operations"] = std::move(operations);
  return j;
}

// Formats the JSON of DescribeType instead of reading the type again, so the text and the JSON
// output cannot disagree about fields or defaults.
std::string TypeText(const ComponentType& type) {
  const Json j = DescribeType(type);
  std::string out = type.name;
  if (!j["requires"].empty()) {
    out += "  (requires";
    for (const Json& r : j["requires"]) out += " " + r.get<std::string>();
    out += ")";
  }
  out += "\n";
  if (j["fields"].empty()) out += "  no fields\n";
  FieldLines(j["fields"], 0, out);
  for (const Json& op : j["operations"]) {
    std::string args;
    for (const Json& a : op["arguments"]) args += (args.empty() ? "" : ", ") + a.get<std::string>();
    out += fmt::format("  {}({})  operation\n", op["name"].get<std::string>(), args);
  }
  return out;
}

Json SceneSchema() {
  std::vector<const ComponentType*> types = ComponentType::Registered();
  // Sorted by name so the schema text does not depend on the order in which types were registered.
  std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
  Json typeNames = Json::array();
  for (const ComponentType* t : types) typeNames.push_back(t->name);

  Json d = Json::object();
  // minLength applies to strings alone, so integer ids pass it. Uniqueness stands in the
  // description because JSON Schema cannot compare ids across separate objects.
  d["id"] = {{"description", "an integer or a non-empty string, unique across the file"},
             {"type", {"integer", "string"}},
             {"minLength", 1}};
  d["reference"] = {{"description", "the id of an object or template of this file, or null"},
                    {"type", {"integer", "string", "null"}},
                    {"minLength", 1}};
  d["vector3"] = Numbers(3, 3);
  d["color"] = Numbers(3, 4);
  d["color"]["description"] = "[r, g, b] or [r, g, b, a], each 0 to 1; alpha defaults to 1";
  d["listener"] = {{"type", "object"},
                   {"required", {"target", "operation"}},
                   {"additionalProperties", false},
                   {"properties",
                    {{"target", Ref("id")},
                     {"component", {{"enum", typeNames}}},
                     {"operation", {{"type", "string"}, {"minLength", 1}}},
                     {"args", {{"type", "array"}}}}}};
  d["asset"] = {
      {"type", "object"},
      {"required", {"kind", "name"}},
      {"additionalProperties", false},
      {"properties",
       {{"kind",
         {{"type", "string"}, {"examples", {"material", "mesh", "texture", "sprite", "font", "animation", "clip"}}}},
        {"name", {{"type", "string"}, {"minLength", 1}}},
        {"file", {{"type", "string"}, {"description", "a path inside the content folder"}}},
        {"params", {{"type", "object"}}}}}};

  Json chooseFields = Json::array();
  for (const ComponentType* t : types) {
    // One definition per type, then a rule that applies it when the type matches. The "required"
    // inside the "if" matters: "properties" passes when the key is absent, so without it a
    // component lacking a type would satisfy every condition and be held to the fields of all
    // types at once.
    const std::string key = "fields of " + t->name;
    d[key] = RecordSchema(t->layout, Defaults(*t));
    chooseFields.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}, {"required", {"type"}}}},
                            {"then", {{"properties", {{"fields", Ref(key)}}}}}});
  }
  // "fields" is listed here as a plain object because additionalProperties looks only at the
  // properties beside it, not at those inside allOf; the matching rule then narrows it.
  d["component"] = {
      {"type", "object"},
      {"required", {"type"}},
      {"additionalProperties", false},
      {"properties",
       {{"type", {{"enum", typeNames}}}, {"enabled", {{"type", "boolean"}}}, {"fields", {{"type", "object"}}}}},
      {"allOf", std::move(chooseFields)}};
  // Templates use this definition too, so a property added here is accepted in both lists.
  d["object"] = {
      {"type", "object"},
      {"required", {"id"}},
      {"additionalProperties", false},
      {"properties",
       {{"id", Ref("id")},
        {"name", {{"type", "string"}}},
        {"tag", {{"type", "string"}, {"default", "Untagged"}, {"examples", {"Wall", "LineTail", "MainCamera"}}}},
        {"active", {{"type", "boolean"}, {"default", true}}},
        {"parent", Ref("reference")},
        {"position", Ref("vector3")},
        {"rotation", Ref("vector3")},
        {"scale", Ref("vector3")},
        {"components", {{"type", "array"}, {"items", Ref("component")}}}}}};

  return {{"$schema", "http://json-schema.org/draft-07/schema#"},
          {"title", "Vornex scene file"},
          {"description", "Written by `vornex schema` from the component registry; docs/scene-format.md"},
          {"type", "object"},
          {"additionalProperties", false},
          {"properties",
           {{"assets", {{"type", "array"}, {"items", Ref("asset")}}},
            {"objects", {{"type", "array"}, {"items", Ref("object")}}},
            {"templates", {{"type", "array"}, {"items", Ref("object")}}}}},
          {"definitions", std::move(d)}};
}

}  // namespace vx::app
