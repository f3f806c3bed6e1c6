/*
 * Parses scene text into JSON and builds the objects, components and field values it describes in
 * a world. SceneReader works in passes over one shared list, entries_: it checks the top level,
 * loads the assets, collects entries and their ids, links parents, creates objects and components,
 * and reads component fields last. Each pass relies on what the earlier ones checked, so their
 * order matters. Problems are thrown as SceneError with the scene's label, and Build undoes the
 * partly built scene before passing an exception on.
 */
#include "engine/core/FileRead.h"
#include "engine/core/JsonText.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/FieldOverride.h"
#include "engine/scene/SceneFile.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

namespace vx {

namespace {

// One object or template as the file gives it.
struct Entry {
  // Points into the parsed document, which has to outlive the reader.
  const Json* json = nullptr;
  bool isTemplate = false;
  std::string name;
  size_t parent = SIZE_MAX;  // index into the entries, or none
  // LinkParents also uses -2, for an entry on the walk in progress. Once it returns, every depth
  // is 0 or more.
  int depth = -1;            // distance from its root; -1 while unknown
  SceneObject* object = nullptr;
};

// A component that exists but has not had its fields read. CreateObjects queues these and
// ReadFields works through them; the entry index gives the owner's name for messages and labels.
struct PendingComponent {
  size_t entry;
  Component* component;
  const Json* json;
};

// The same value as the default of Entry::parent, so a parent that was never set compares equal to
// kNone.
constexpr size_t kNone = SIZE_MAX;

// The file's byte cap (kMaxSceneFileBytes, SceneFile.h) bounds the parsed
// text before the objects are counted; an object costs about 0.7 KB while it
// is read and built (2.8 KB with a collider and a renderer).
constexpr size_t kMaxSceneObjects = 200000;  // objects and templates together

// dump() keeps the quotes of a string, so messages tell the id 7 from the id "7".
std::string IdText(const Json& id) { return id.dump(); }

// Builds one scene and is then spent, since Build moves the result out. It is also the ReadContext
// handed to the field readers, which is how a reference in a field reaches the ids and assets of
// this scene.
class SceneReader final : public ReadContext {
 public:
  SceneReader(World& world, const ParsedScene& scene, const SceneBuildOptions& options)
      : world_(world), scene_(scene), options_(options) {}

  BuiltScene Build();

  // The object pointers are set by CreateObjects, so a reference resolves to a real object only
  // after that pass. An id of the wrong JSON type gets its own message; a well-formed id that
  // matches nothing is reported as missing.
  SceneObject* ResolveObject(const Json& id) override {
    const size_t i = Lookup(id);
    if (i == kNone) {
      if (!id.is_number_integer() && !id.is_string())
        Fail(fmt::format("expected an object id, got {}", JsonTypeName(id)));
      Fail(fmt::format("no object with id {}", IdText(id)));
    }
    return entries_[i].object;
  }

  // Declared assets come first, then the library's built-in ones. An asset the library holds for
  // some other reason is refused, so a scene has to declare what it uses.
  Asset* ResolveAsset(std::string_view kind, const std::string& name) override {
    auto it = declared_.find(std::string(kind) + '\n' + name);
    if (it != declared_.end()) return it->second;
    if (options_.assets)
      if (Asset* a = options_.assets->Find(kind, name); a && options_.assets->IsBuiltIn(*a)) return a;
    Fail(fmt::format("no {} named \"{}\" (declare it under \"assets\")", kind, name));
  }

 private:
  [[noreturn]] void FileError(const std::string& message) const {
    throw SceneError(fmt::format("{}: {}", scene_.label, message));
  }
  [[noreturn]] void EntryError(size_t i, const std::string& message) const {
    // The id is known to be there: CollectEntries checks for it before it adds the entry.
    const Json& id = (*entries_[i].json)["id"];
    throw SceneError(fmt::format("{}: {} {} \"{}\": {}", scene_.label, entries_[i].isTemplate ? "template" : "object",
                                 IdText(id), entries_[i].name, message));
  }

  // Returns kNone for an unknown id and for a value that cannot be an id, such as a float or null;
  // callers choose the message.
  size_t Lookup(const Json& id) const {
    if (id.is_number_integer()) {
      // 9223372036854775808 is one above INT64_MAX and would turn negative as int64_t, matching
      // some other id. CollectEntries refuses such ids, so nothing can match it.
      if (id.is_number_unsigned() && id.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return kNone;
      auto it = intIds_.find(id.get<int64_t>());
      return it == intIds_.end() ? kNone : it->second;
    }
    if (id.is_string()) {
      auto it = stringIds_.find(id.get_ref<const std::string&>());
      return it == stringIds_.end() ? kNone : it->second;
    }
    return kNone;
  }

  void ReadTopLevel();
  void LoadAssets(const Json& list);
  void CollectEntries(const Json& list, bool isTemplate);
  void CheckEntry(size_t i);
  void LinkParents();
  void CreateObjects();
  void ReadFields();
  template <class F>
  void InField(size_t entry, const std::string& component, F&& read);

  World& world_;
  const ParsedScene& scene_;
  const SceneBuildOptions& options_;
  std::vector<Entry> entries_;
  // Integer and string ids have separate maps, so 7 and "7" are two different ids.
  std::unordered_map<int64_t, size_t> intIds_;
  std::unordered_map<std::string, size_t> stringIds_;
  std::unordered_map<std::string, Asset*> declared_;  // "kind\nname"
  std::vector<PendingComponent> components_;
  BuiltScene built_;
};

// Sections may be left out, and Build then treats them as empty, but one that is present must be
// an array; null is refused too. Unknown keys are errors so that a misspelled section is not
// silently skipped.
void SceneReader::ReadTopLevel() {
  const Json& doc = *scene_.json;
  if (!doc.is_object()) FileError(fmt::format("expected an object with \"objects\", got {}", JsonTypeName(doc)));
  for (const auto& [key, value] : doc.items()) {
    if (key != "objects" && key != "templates" && key != "assets") FileError(fmt::format("unknown key \"{}\"", key));
    if (!value.is_array()) FileError(fmt::format("\"{}\" must be an array, got {}", key, JsonTypeName(value)));
  }
}

// Loads the declared assets before any object is made, so every name a field can refer to is in
// declared_ by the time fields are read.
void SceneReader::LoadAssets(const Json& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& a = list[i];
    const std::string where = fmt::format("asset {}", i);
    if (!a.is_object()) FileError(fmt::format("{}: expected an object, got {}", where, JsonTypeName(a)));
    for (const auto& [key, value] : a.items())
      if (key != "kind" && key != "name" && key != "file" && key != "params")
        FileError(fmt::format("{}: unknown key \"{}\"", where, key));
    if (!a.contains("kind") || !a["kind"].is_string()) FileError(fmt::format("{}: \"kind\" must be a string", where));
    if (!a.contains("name") || !a["name"].is_string() || a["name"].get_ref<const std::string&>().empty())
      FileError(fmt::format("{}: \"name\" must be a non-empty string", where));
    AssetSource source;
    source.kind = a["kind"].get<std::string>();
    source.name = a["name"].get<std::string>();
    if (a.contains("file")) {
      if (!a["file"].is_string())
        FileError(fmt::format("{} {} \"{}\": \"file\" must be a string", where, source.kind, source.name));
      source.file = a["file"].get<std::string>();
    }
    if (a.contains("params")) {
      if (!a["params"].is_object())
        FileError(fmt::format("{} {} \"{}\": \"params\" must be an object", where, source.kind, source.name));
      source.params = std::make_shared<const Json>(a["params"]);
    }
    // The kind is part of the key, so two assets may share a name if their kinds differ.
    const std::string key = source.kind + '\n' + source.name;
    if (declared_.count(key)) FileError(fmt::format("{} \"{}\" is declared twice", source.kind, source.name));
    if (!options_.assets)
      FileError(fmt::format("{} \"{}\" is declared, but no asset library was given", source.kind, source.name));
    // A loader may throw any std::exception; it is turned into a SceneError here so that callers
    // have one type to catch and the message names the scene.
    try {
      declared_[key] = &options_.assets->Load(source);
    } catch (const std::exception& e) {
      FileError(e.what());
    }
  }
}

// Called for the objects and then for the templates. Both share the id maps, so an object and a
// template cannot have the same id.
void SceneReader::CollectEntries(const Json& list, bool isTemplate) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& o = list[i];
    const char* section = isTemplate ? "templates" : "objects";
    if (!o.is_object()) FileError(fmt::format("{}[{}]: expected an object, got {}", section, i, JsonTypeName(o)));
    if (!o.contains("id")) FileError(fmt::format("{}[{}] has no \"id\"", section, i));
    const Json& id = o["id"];
    if (!id.is_number_integer() && !(id.is_string() && !id.get_ref<const std::string&>().empty()))
      FileError(fmt::format("{}[{}]: \"id\" must be an integer or a non-empty string, got {}", section, i, id.dump()));
    // Integer ids are kept in 64 bits; a larger one would wrap onto another id.
    if (id.is_number_unsigned() && id.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      FileError(fmt::format("{}[{}]: \"id\" {} does not fit 64 bits", section, i, id.dump()));
    // The position the entry is about to take. The id maps store it, and it stays valid as
    // entries_ grows, which a pointer would not.
    const size_t index = entries_.size();
    const bool fresh = id.is_number_integer() ? intIds_.emplace(id.get<int64_t>(), index).second
                                              : stringIds_.emplace(id.get<std::string>(), index).second;
    if (!fresh) FileError(fmt::format("duplicate id {}", IdText(id)));
    Entry e;
    e.json = &o;
    e.isTemplate = isTemplate;
    // Added before CheckEntry, because EntryError looks the entry up by index to describe it.
    entries_.push_back(std::move(e));
    CheckEntry(index);
  }
}

// Checks the entry's keys and the types of its simple values. The name is read first so that later
// errors can quote it. The transform values and the contents of each component are checked in
// CreateObjects.
void SceneReader::CheckEntry(size_t i) {
  Entry& e = entries_[i];
  const Json& o = *e.json;
  if (auto name = o.find("name"); name != o.end()) {
    if (!name->is_string()) EntryError(i, fmt::format("\"name\" must be a string, got {}", JsonTypeName(*name)));
    e.name = name->get<std::string>();
  }
  static const char* const kKeys[] = {"id",       "name",     "tag",   "active",    "parent",
                                      "position", "rotation", "scale", "components"};
  for (const auto& [key, value] : o.items())
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      EntryError(i, fmt::format("unknown key \"{}\"", key));
  if (auto tag = o.find("tag"); tag != o.end() && !tag->is_string()) EntryError(i, "\"tag\" must be a string");
  if (auto active = o.find("active"); active != o.end() && !active->is_boolean())
    EntryError(i, "\"active\" must be a boolean");
  if (auto comps = o.find("components"); comps != o.end() && !comps->is_array())
    EntryError(i, "\"components\" must be an array");
}

// Runs once all entries are collected, since a parent may be listed after its child or not at all.
// A missing or null parent makes the entry a root.
void SceneReader::LinkParents() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Json& o = *entries_[i].json;
    auto parent = o.find("parent");
    if (parent == o.end() || parent->is_null()) continue;
    const size_t p = Lookup(*parent);
    if (p == kNone) EntryError(i, fmt::format("field parent: no object with id {}", IdText(*parent)));
    if (entries_[p].isTemplate != entries_[i].isTemplate)
      EntryError(i,
                 fmt::format("field parent: {} is {}", IdText(*parent),
                             entries_[i].isTemplate ? "a scene object, not part of a template" : "part of a template"));
    entries_[i].parent = p;
  }
  // Depth of each entry, walking up; a walk that meets itself is a cycle.
  std::vector<size_t> chain;
  // For A under B under C, starting at A gives the chain A, B, C and stops past the root with
  // depth -1; going back sets C to 0, B to 1 and A to 2. A later D under A stops at A and gets 3,
  // so known depths are not walked again.
  for (size_t i = 0; i < entries_.size(); ++i) {
    chain.clear();
    size_t at = i;
    while (at != kNone && entries_[at].depth < 0) {
      if (entries_[at].depth == -2) {
        std::string ids;
        // The walk may have entered the cycle from outside. With D under A, A under B and B under
        // A, the chain is D, A, B and the walk meets A again; starting at A leaves D out and
        // prints A -> B -> A.
        auto from = std::find(chain.begin(), chain.end(), at);
        for (auto it = from; it != chain.end(); ++it) ids += IdText((*entries_[*it].json)["id"]) + " -> ";
        ids += IdText((*entries_[at].json)["id"]);
        EntryError(at, fmt::format("parent cycle: {}", ids));
      }
      entries_[at].depth = -2;  // on the current walk
      chain.push_back(at);
      at = entries_[at].parent;
    }
    int depth = at == kNone ? -1 : entries_[at].depth;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) entries_[*it].depth = ++depth;
  }
}

// Runs `read` and turns a FieldError, which knows only the field, into a SceneError that also
// names the entry and, unless `component` is empty, the component. Other exceptions pass through.
template <class F>
void SceneReader::InField(size_t entry, const std::string& component, F&& read) {
  try {
    read();
  } catch (const FieldError& e) {
    const std::string where = component.empty() ? "" : fmt::format("component {}, ", component);
    EntryError(entry, fmt::format("{}field {}: {}", where, e.path, e.what()));
  }
}

void SceneReader::CreateObjects() {
  // Parents before children; siblings keep the order of the file.
  std::vector<size_t> order(entries_.size());
  // Indices are sorted, not the entries, because parents, id maps and pending components refer to
  // entries by position. If a child is entry 0 and its parent entry 1, the order becomes 1, 0.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries_[a].depth < entries_[b].depth; });

  for (size_t i : order) {
    Entry& e = entries_[i];
    const Json& o = *e.json;
    // Already created, because a parent's depth is one less than its child's.
    SceneObject* parent = e.parent == kNone ? nullptr : entries_[e.parent].object;
    // Only the root of a template is made with CreateTemplate; the objects below it are ordinary
    // children of it.
    if (e.isTemplate && !parent) {
      e.object = world_.CreateTemplate(e.name);
      built_.templates.push_back(e.object);
    } else {
      e.object = world_.CreateObject(e.name, parent);
      if (!parent) built_.roots.push_back(e.object);
    }
    SceneObject& obj = *e.object;
    // The types of tag and active were checked in CheckEntry, so they are read here without
    // another test.
    if (auto tag = o.find("tag"); tag != o.end()) obj.SetTag(tag->get<std::string>());
    if (auto active = o.find("active"); active != o.end()) obj.SetActive(active->get<bool>());
    Transform& t = obj.GetTransform();
    // The empty component name leaves the component part out of the message, as these fields
    // belong to the object itself. A key that is absent leaves the transform as it was created.
    InField(i, "", [&] {
      if (auto p = o.find("position"); p != o.end()) {
        Scope s(*this, "position");
        Vec3 v;
        FieldCodec<Vec3>::Read(v, *p, *this);
        t.SetLocalPosition(v);
      }
      if (auto r = o.find("rotation"); r != o.end()) {
        Scope s(*this, "rotation");
        Quat q;
        FieldCodec<Quat>::Read(q, *r, *this);
        t.SetLocalRotation(q);
      }
      if (auto sc = o.find("scale"); sc != o.end()) {
        Scope s(*this, "scale");
        Vec3 v;
        FieldCodec<Vec3>::Read(v, *sc, *this);
        t.SetLocalScale(v);
      }
    });
    auto comps = o.find("components");
    if (comps == o.end()) continue;
    for (size_t c = 0; c < comps->size(); ++c) {
      const Json& cj = (*comps)[c];
      if (!cj.is_object())
        EntryError(i, fmt::format("components[{}]: expected an object, got {}", c, JsonTypeName(cj)));
      auto type = cj.find("type");
      if (type == cj.end() || !type->is_string())
        EntryError(i, fmt::format("components[{}] needs \"type\", a type name", c));
      const std::string& typeName = type->get_ref<const std::string&>();
      for (const auto& [key, value] : cj.items())
        if (key != "type" && key != "enabled" && key != "fields")
          EntryError(i, fmt::format("component {}: unknown key \"{}\"", typeName, key));
      const ComponentType* ct = ComponentType::Find(typeName);
      if (!ct) EntryError(i, fmt::format("unknown component type \"{}\"{}", typeName, DidYouMeanType(typeName)));
      // Only checked here; ReadFields applies it once the component has its values.
      if (auto en = cj.find("enabled"); en != cj.end() && !en->is_boolean())
        EntryError(i, fmt::format("component {}: \"enabled\" must be a boolean", typeName));
      // Listed components first, as listed; what they require and the file
      // does not list comes after them all, with its defaults.
      components_.push_back({i, obj.AdoptComponent(ct->create()), &cj});
    }
    // The types are copied first because AddRequiredComponents may add to the component list,
    // which must not change while it is being iterated.
    std::vector<const ComponentType*> listed;
    for (const auto& c : obj.Components()) listed.push_back(&c->Type());
    for (const ComponentType* type : listed) obj.AddRequiredComponents(*type);
  }
}

// Every object and listed component exists by now, so a field may refer to an entry that comes
// later in the file, or to its own.
void SceneReader::ReadFields() {
  for (const PendingComponent& pc : components_) {
    const ComponentType& type = pc.component->Type();
    const Json& cj = *pc.json;
    void* record = type.record(*pc.component);
    if (auto fields = cj.find("fields"); fields != cj.end())
      InField(pc.entry, type.name, [&] { ReadRecord(type.layout, record, *fields, *this); });
    // Overrides are read after the file's fields so that they win. They go through ReadRecord as
    // well, so only the fields named in the override's JSON are given a new value.
    if (options_.overrides)
      for (const FieldOverride& o : *options_.overrides) {
        if (o.typeName != type.name) continue;
        // Caught here and not through InField so that the message can quote the override as it was
        // given; the scene file is not where the bad value came from.
        try {
          ReadRecord(type.layout, record, *o.fields, *this);
        } catch (const FieldError& e) {
          EntryError(pc.entry,
                     fmt::format("component {}, override {}: field {}: {}", type.name, o.text, e.path, e.what()));
        }
      }
    // Uses the entry's name and the type, as in "Door/Trigger" for a component type Trigger on an
    // object named Door. It follows both reads, so it sees the record with its final values.
    LabelEventLists(type.layout, record, entries_[pc.entry].name + "/" + type.name);
    // Applied last, so the component has its field values before its enabled state is set.
    if (auto en = cj.find("enabled"); en != cj.end()) pc.component->SetEnabled(en->get<bool>());
  }
}

BuiltScene SceneReader::Build() {
  ReadTopLevel();
  const Json& doc = *scene_.json;
  // Static because `section` returns a reference to it, which has to stay valid after the lambda
  // returns.
  static const Json kEmpty = Json::array();
  auto section = [&](const char* key) -> const Json& {
    auto it = doc.find(key);
    return it == doc.end() ? kEmpty : *it;
  };
  // Checked before the scope opens and before anything is loaded or created. Exactly 200000
  // entries pass; 200001 are refused.
  if (const size_t objects = section("objects").size() + section("templates").size(); objects > kMaxSceneObjects)
    FileError(fmt::format("{} objects and templates, more than the {} a scene may hold", objects, kMaxSceneObjects));
  World::BuildScope scope(world_);
  try {
    LoadAssets(section("assets"));
    CollectEntries(section("objects"), false);
    CollectEntries(section("templates"), true);
    LinkParents();
    CreateObjects();
    ReadFields();
    // Goes by entries_ and not by creation order, which gives the file order the caller is
    // promised: objects, then templates.
    for (const Entry& e : entries_) built_.entries.push_back(e.object);
  } catch (...) {
    // Templates never enter the scene, so the scope does not know them; take them out here.
    for (auto& t : built_.templates)
      if (SceneObject* o = t.Get()) world_.DestroyImmediate(*o);
    scope.Abandon();
    // Rethrows the same exception, so its type and message reach the caller unchanged.
    throw;
  }
  // built_ is a member, so without std::move the return would copy it.
  return std::move(built_);
}

}  // namespace

// Turns a JSON error into a SceneError that carries the label. The label is moved into the result
// first, so the message has to take it from there.
ParsedScene ParseSceneText(std::string_view text, std::string label) {
  ParsedScene out;
  out.label = std::move(label);
  try {
    out.json = std::make_shared<const Json>(ParseJsonText(text));
  } catch (const JsonTextError& e) {
    throw SceneError(fmt::format("{}: {}", out.label, e.what()));
  }
  return out;
}

// The size cap is handed to the reading function, and whatever stops the read comes back as the
// reason in `why`.
ParsedScene ParseSceneFile(const std::filesystem::path& file, std::string label) {
  std::string why;
  const auto text = ReadRegularFile(file, kMaxSceneFileBytes, &why);
  if (!text) throw SceneError(fmt::format("{}: cannot read the file: {}", label, why));
  return ParseSceneText(*text, std::move(label));
}

// The reader keeps references to the world, scene and options, so it lives only for this call.
BuiltScene BuildScene(World& world, const ParsedScene& scene, const SceneBuildOptions& options) {
  SceneReader reader(world, scene, options);
  return reader.Build();
}

// The parsed scene is a temporary that lasts until BuildScene returns, which covers the references
// and JSON pointers the reader holds.
BuiltScene LoadSceneFile(World& world, const std::filesystem::path& file, const SceneBuildOptions& options) {
  return BuildScene(world, ParseSceneFile(file, file.string()), options);
}

}  // namespace vx
