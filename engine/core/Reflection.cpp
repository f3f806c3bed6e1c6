/*
 * Moves component and record fields between memory and JSON by walking a RecordLayout, whose
 * per-field functions do the typed work. ReadRecord and WriteRecord call those functions, which
 * call back in here for nested records, so the recursion follows the data. RemapRecord and
 * LabelEventLists walk the same layout for references and event lists. Any bad input ends in
 * ReadContext::Fail, which throws a FieldError carrying the path built up by the Scope objects on
 * the stack. The event list codec at the end turns listeners into object, component and operation
 * references and back.
 */
#include "engine/core/Reflection.h"

#include "engine/core/NearestNames.h"

namespace vx {

// The base context knows no objects, so it refuses every id. TypeBuilder's operation calls read
// their arguments through such a plain context, so an argument can be a null reference but not an
// object id.
SceneObject* ReadContext::ResolveObject(const Json& id) {
  Fail(fmt::format("references are not allowed here ({})", id.dump()));
}

Asset* ReadContext::ResolveAsset(std::string_view kind, const std::string& name) {
  Fail(fmt::format("no {} named \"{}\"", kind, name));
}

// Index entries join without a dot: "waves", "[2]", "speed" gives "waves[2].speed". Fail calls
// this before the throw unwinds the scopes, so the path is still whole.
std::string ReadContext::Path() const {
  std::string out;
  for (const auto& p : path) {
    if (!out.empty() && p.front() != '[') out += '.';
    out += p;
  }
  return out;
}

Json WriteContext::ObjectId(const SceneObject& object) { return object.Name(); }

std::string_view JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    // The parser keeps non-negative integers as unsigned, so both kinds must read the same in
    // messages.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

// Accepts minCount to count numbers and leaves the rest of `out` as the caller set it: a colour of
// three numbers keeps its preset alpha of 1. A failure partway leaves the earlier elements
// written.
void ReadFloats(float* out, size_t count, size_t minCount, const Json& j, ReadContext& ctx) {
  if (!j.is_array() || j.size() < minCount || j.size() > count) {
    if (minCount == count)
      ctx.Fail(fmt::format("expected an array of {} numbers, got {}", count,
                           j.is_array() ? j.dump() : std::string(JsonTypeName(j))));
    ctx.Fail(fmt::format("expected an array of {} to {} numbers, got {}", minCount, count,
                         j.is_array() ? j.dump() : std::string(JsonTypeName(j))));
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ctx.Fail(fmt::format("expected numbers, got {}", j.dump()));
    out[i] = ReadFloatingPoint<float>(j[i], ctx);
  }
}

// Fields absent from `object` keep their present value, which is what lets partial overrides work.
// Fields are stored one by one, so a failure leaves those already read changed.
void ReadRecord(const RecordLayout& layout, void* record, const Json& object, ReadContext& ctx) {
  if (!object.is_object()) ctx.Fail(fmt::format("expected an object of fields, got {}", JsonTypeName(object)));
  for (const auto& [name, value] : object.items()) {
    const FieldInfo* f = layout.Find(name);
    if (!f) {
      // The field's own read function pushes its name; these error branches never reach it, so
      // they push the name themselves.
      ReadContext::Scope scope(ctx, name);
      std::vector<std::string_view> known;
      for (const FieldInfo& k : layout.fields) known.push_back(k.name);
      ctx.Fail(fmt::format("unknown field {}{}", name, DidYouMean(name, known)));
    }
    if (f->internal) {
      ReadContext::Scope scope(ctx, name);
      ctx.Fail(fmt::format("field {} is the component's own state and cannot be set", name));
    }
    f->read(record, value, ctx);
  }
}

// ReadRecord refuses internal fields, so output meant to be read back needs a context that leaves
// them out.
Json WriteRecord(const RecordLayout& layout, const void* record, WriteContext& ctx) {
  Json out = Json::object();
  for (const auto& f : layout.fields)
    if (!f.internal || ctx.WritesInternalFields()) out[f.name] = f.write(record, ctx);
  return out;
}

// Only field types whose codec has a Remap carry this function; the others are skipped.
void RemapRecord(const RecordLayout& layout, void* record, const RefRemap& remap) {
  for (const auto& f : layout.fields)
    if (f.remap) f.remap(record, remap);
}

void LabelEventLists(const RecordLayout& layout, void* record, const std::string& prefix) {
  for (const auto& f : layout.fields)
    if (f.label) f.label(record, prefix);
}

// Builds a fresh list and moves it in at the end, so a failure leaves `v` untouched and success
// replaces its listeners rather than adding to them.
void FieldCodec<EventList>::Read(EventList& v, const Json& j, ReadContext& ctx) {
  if (!j.is_array()) ctx.Fail(fmt::format("expected an array of listeners, got {}", JsonTypeName(j)));
  EventList out;
  // The label is not in the JSON, so it is carried over before the list is replaced.
  out.label = v.label;
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::Scope scope(ctx, fmt::format("[{}]", i));
    const Json& l = j[i];
    if (!l.is_object() || !l.contains("target") || !l.contains("operation"))
      ctx.Fail("a listener needs \"target\" and \"operation\"");
    for (const auto& [key, value] : l.items())
      if (key != "target" && key != "component" && key != "operation" && key != "args")
        ctx.Fail(fmt::format("unknown listener key \"{}\"", key));
    SceneObject* target = ctx.ResolveObject(l["target"]);
    if (!l["operation"].is_string()) ctx.Fail("\"operation\" must be a string");
    const std::string op = l["operation"].get<std::string>();
    Component* component = nullptr;
    if (l.contains("component")) {
      if (!l["component"].is_string()) ctx.Fail("\"component\" must be a type name");
      const std::string typeName = l["component"].get<std::string>();
      const ComponentType* type = ComponentType::Find(typeName);
      if (!type) ctx.Fail(fmt::format("unknown component type \"{}\"{}", typeName, DidYouMeanType(typeName)));
      component = target->GetComponent(*type);
      if (!component) ctx.Fail(fmt::format("object {} has no {}", l["target"].dump(), typeName));
    } else {
      // Without a type: the first component of the object that has the operation.
      for (const auto& c : target->Components())
        if (c->Type().FindOperation(op)) {
          component = c.get();
          break;
        }
      if (!component) ctx.Fail(fmt::format("no component of object {} has operation \"{}\"", l["target"].dump(), op));
    }
    // Can fail only when the component was named by type; the search above already matched on the
    // operation.
    const OperationInfo* info = component->Type().FindOperation(op);
    if (!info) ctx.Fail(fmt::format("{} has no operation \"{}\"", component->Type().name, op));
    // Missing "args" counts as an empty array, which only an operation of arity 0 accepts. Just
    // the number of arguments is checked here, not their types.
    const Json args = l.contains("args") ? l["args"] : Json::array();
    if (!args.is_array() || args.size() != info->arity)
      ctx.Fail(fmt::format("{}.{} takes {} argument(s)", component->Type().name, op, info->arity));
    if (args.empty())
      out.AddListener(*component, op);
    else
      out.AddListener(*component, op, args);
  }
  v = std::move(out);
}

Json FieldCodec<EventList>::Write(const EventList& v, WriteContext& ctx) {
  Json out = Json::array();
  for (const auto& l : v.listeners) {
    Component* c = l.target.Get();
    // A listener whose component is gone is dropped, so the array can be shorter than the list.
    if (!c) continue;
    Json item = {{"target", ctx.ObjectId(c->Object())}, {"component", c->Type().name}, {"operation", l.operation}};
    if (l.args) item["args"] = *l.args;
    out.push_back(std::move(item));
  }
  return out;
}

// Listeners whose target is already destroyed are left as they are.
void FieldCodec<EventList>::Remap(EventList& v, const RefRemap& m) {
  for (auto& l : v.listeners)
    if (Component* c = l.target.Get()) l.target = m.Map(c);
}

}  // namespace vx
