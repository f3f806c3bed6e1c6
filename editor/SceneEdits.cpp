/*
 * Turns editor commands into Edits: the whole new text of the scene, a description for the history
 * and notes on side effects, leaving the given document as it was. A command finds its entry by
 * id, builds a path to the place and lets a JsonTextEditor change the text there. Commands on
 * several objects either run the single one repeatedly on a scratch SceneDocument or place all
 * changes in one editor, last place first. Copying, pasting and deleting share the walk over
 * subtrees and references. Reparent and Capture also read the built scene, and whatever cannot be
 * done throws EditRefused.
 */
#include "editor/SceneEdits.h"

#include "editor/CaptureRun.h"
#include "editor/LiveScene.h"
#include "editor/SceneDocument.h"
#include "editor/SceneReferences.h"
#include "engine/core/ComponentType.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/Animations/AuthoringCaptures.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace vx::editor {

namespace {

using Json = nlohmann::json;

// Turns an unknown id into a refusal, so callers can use the place without a test. The place is an
// index into this document's sections and goes stale once entries are inserted or removed.
EntryPlace PlaceOf(const SceneDocument& doc, const Json& id) {
  auto place = doc.Find(id);
  if (!place) throw EditRefused(fmt::format("no object with id {}", id.dump()));
  return *place;
}

// The first path is taken by value, so a caller can extend the same base path several times.
JsonPath Join(JsonPath path, const JsonPath& more) {
  path.insert(path.end(), more.begin(), more.end());
  return path;
}

// For messages: the steps "listeners", 2, "target" become "listeners[2].target".
std::string PathText(const JsonPath& path) {
  std::string out;
  for (const JsonStep& step : path) {
    if (const auto* key = std::get_if<std::string>(&step))
      out += (out.empty() ? "" : ".") + *key;
    else
      out += fmt::format("[{}]", std::get<size_t>(step));
  }
  return out;
}

// A missing or malformed list reads as empty, so callers can loop and compare indices without a
// special case. The static array is needed because a reference is returned.
const Json& ComponentsOf(const Json& entry) {
  static const Json kNone = Json::array();
  auto it = entry.find("components");
  return it != entry.end() && it->is_array() ? *it : kNone;
}

// Null means the component cannot be tied to a type. Callers skip such a component, so a scene
// containing one can still be edited around it.
const ComponentType* TypeOf(const Json& component) {
  if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return nullptr;
  return ComponentType::Find(component["type"].get<std::string>());
}

// A sample of the type, for the required-kind tests (which look at a component).
bool Matches(const RequiredComponent& required, const ComponentType& type) {
  // The sample is made for this one question and freed on return, so each call creates a
  // component.
  const std::unique_ptr<Component> sample = type.create();
  return required.matches(*sample);
}

JsonTextEditor EditorOf(const SceneDocument& doc) { return JsonTextEditor(doc.Text()); }

// The ids of the entry and of every entry under it, in file order of its section.
std::vector<size_t> Subtree(const SceneDocument& doc, const EntryPlace& root) {
  const Json& list = doc.Section(root.section);
  // Grows from the root's id by parent links. The entries need not be sorted parent first, which
  // is why one pass is not enough.
  std::set<Json> ids = {list[root.index]["id"]};
  std::set<size_t> members = {root.index};
  // Passes repeat until one adds nothing. Say index 0 is a child of index 1 and index 1 a child of
  // root 2: the first pass adds 1, the second adds 0, the third ends it. Skipping known members
  // also ends the search when parents form a loop.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < list.size(); ++i)
      if (!members.count(i) && list[i].contains("parent") && ids.count(list[i]["parent"])) {
        members.insert(i);
        ids.insert(list[i]["id"]);
        grew = true;
      }
  }
  // The set yields ascending indices. DeleteObject relies on that to remove from the back, and
  // DuplicateObject to find the last member.
  return {members.begin(), members.end()};
}

// Calls `visit` with every reference of every component of every entry.
void ForEachReferenceInDocument(
    const SceneDocument& doc,
    const std::function<void(const EntryPlace&, size_t component, const ComponentType&, const Reference&)>& visit) {
  for (const char* section : {"objects", "templates"}) {
    const Json& list = doc.Section(section);
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& components = ComponentsOf(list[i]);
      for (size_t c = 0; c < components.size(); ++c) {
        const ComponentType* type = TypeOf(components[c]);
        // Without a known type there is no telling which fields are references, so references in
        // such a component are neither reported nor cleared.
        if (!type || !components[c].contains("fields")) continue;
        ForEachReference(*type, components[c]["fields"], [&](const Reference& ref) {
          visit({section, i}, c, *type, ref);
        });
      }
    }
  }
}

// The text editor takes a JsonPath, while parsed JSON is addressed by a json_pointer; this bridges
// the two for lookups and for changes to copies.
Json::json_pointer Pointer(const JsonPath& path) {
  Json::json_pointer p;
  for (const JsonStep& step : path) {
    if (const auto* key = std::get_if<std::string>(&step))
      p /= *key;
    else
      p /= std::get<size_t>(step);
  }
  return p;
}

// The tolerance absorbs float rounding: a file's 0.1 and a float's 0.100000001 are near, 0.1 and
// 0.101 are not. A value that is not three numbers is near nothing, so the caller goes on to
// replace it.
bool Near(const Json& value, const Vec3& v) {
  if (!value.is_array() || value.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i)
    if (!value[i].is_number() || std::abs(value[i].get<double>() - static_cast<double>(v[static_cast<int>(i)])) > 1e-4)
      return false;
  return true;
}

Json ToJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// A new entry at the end of its section, under `parentId` (null: at the top of the scene's objects).
Edit AddEntry(const SceneDocument& doc, const Json& parentId, Json entry) {
  std::string section = "objects";
  if (!parentId.is_null()) {
    // A child goes into its parent's section, because Subtree looks for children within one
    // section and Reparent refuses to link across two.
    section = PlaceOf(doc, parentId).section;
    entry["parent"] = parentId;
  }
  const std::string description = fmt::format("create {}", entry.value("name", std::string()));
  JsonTextEditor editor = EditorOf(doc);
  // Inserting needs a list to insert into, so a scene without this section gets it together with
  // its first entry.
  if (!doc.Json().contains(section))
    editor.Set({section}, Json::array({entry}));
  else
    editor.Insert({section}, doc.Section(section).size(), entry);
  return {description, editor.Text(), {}, {}};
}

}  // namespace

// Does not refuse an unknown id: a missing, empty or non-string name, or no entry at all, gives
// "object 12" for id 12. That makes it usable inside error messages.
std::string ObjectLabel(const SceneDocument& doc, const Json& objectId) {
  if (auto place = doc.Find(objectId)) {
    const Json& entry = doc.Entry(*place);
    if (entry.contains("name") && entry["name"].is_string() && !entry["name"].get<std::string>().empty())
      return entry["name"].get<std::string>();
  }
  return fmt::format("object {}", objectId.dump());
}

namespace {

// The same value as the engine holds it: numbers alike as 32-bit floats (a
// file's 0.1 and a float field's 0.1 read back).
bool SameValue(const Json& a, const Json& b) {
  // Tested before the types are compared, so an integer 1 and a float 1.0 count as the same.
  if (a.is_number() && b.is_number()) return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameValue(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    // The sizes are known to be equal here, so finding each key of one in the other is enough to
    // show that the key sets match.
    for (const auto& [key, v] : a.items())
      if (!b.contains(key) || !SameValue(v, b[key])) return false;
    return true;
  }
  return a == b;
}

// Where `after` differs from `before` (the file's value) in one place only,
// down lists of the same length and records of the same keys: that place,
// added to `path`, and the value there. A list whose one listener's argument
// changed then writes that argument alone, the rest of the file as it was.
const Json& OnlyChange(const Json& before, const Json& after, JsonPath& path) {
  // Goes down one level per call. If the second of two listeners has its "arg" changed from 2 to
  // 3, the list adds 1 to the path, the record adds "arg", and the call on the numbers returns 3.
  // The result is a reference into `after`, which must outlive its use.
  std::optional<JsonStep> changed;
  if (before.is_array() && after.is_array() && before.size() == after.size()) {
    for (size_t i = 0; i < after.size(); ++i)
      if (!SameValue(before[i], after[i])) {
        // A second difference at this level means no single place covers the change, so the whole
        // value is written at the path reached so far.
        if (changed) return after;
        changed = i;
      }
  } else if (before.is_object() && after.is_object() && before.size() == after.size()) {
    for (const auto& [key, v] : after.items()) {
      if (!before.contains(key)) return after;
      if (!SameValue(before[key], v)) {
        if (changed) return after;
        changed = key;
      }
    }
  }
  // Reached for plain values, for lists or records of different size or kind, and when nothing
  // differs. Each of these hands back the whole value and leaves the path as it is.
  if (!changed) return after;
  path.push_back(*changed);
  if (const auto* index = std::get_if<size_t>(&*changed)) return OnlyChange(before[*index], after[*index], path);
  const std::string& key = std::get<std::string>(*changed);
  return OnlyChange(before[key], after[key], path);
}

}  // namespace

// Sets one field of one component. fieldPath starts inside the component's "fields" and may lead
// deeper, to a list element or a record's key.
Edit SetField(const SceneDocument& doc, const Json& objectId, size_t component, const JsonPath& fieldPath,
              const Json& value) {
  const EntryPlace place = PlaceOf(doc, objectId);
  const Json& components = ComponentsOf(doc.Entry(place));
  if (component >= components.size())
    throw EditRefused(fmt::format("{} has no component {}", ObjectLabel(doc, objectId), component));
  JsonTextEditor editor = EditorOf(doc);
  JsonPath path = Join(Join(place.Path(), {std::string("components"), component, std::string("fields")}), fieldPath);
  try {
    const Json::json_pointer pointer = Pointer(path);
    // Narrowing needs an old value to compare with. A field the file does not mention yet has
    // none, so its value is written whole.
    if (doc.Json().contains(pointer)) {
      JsonPath narrowed = path;
      const Json& leaf = OnlyChange(doc.Json().at(pointer), value, narrowed);
      path = std::move(narrowed);
      editor.Set(path, leaf);
    } else {
      editor.Set(path, value);
    }
  } catch (const std::invalid_argument& e) {
    // A path the editor cannot follow is reported as a refused edit, like the other reasons a
    // command fails.
    throw EditRefused(e.what());
  }
  return {fmt::format("set {}/{}.{}", ObjectLabel(doc, objectId), components[component].value("type", "?"),
                      PathText(fieldPath)),
          editor.Text(),
          {},
          {}};
}

// Sets the same field path on several objects as one edit. If any one of them is refused the
// exception leaves here and nothing of the others remains, as the changes were made on a scratch
// document.
Edit SetFields(const SceneDocument& doc, const std::vector<FieldValue>& values, const JsonPath& fieldPath) {
  if (values.empty()) throw EditRefused(fmt::format("no object to set {} of", PathText(fieldPath)));
  SceneDocument step(doc.File(), doc.Text());
  std::string description;
  for (const FieldValue& v : values) {
    // Run on the scratch document, so each call builds on the text the last one produced. Setting
    // a field moves no entry and no component, so the component indices given at the start stay
    // right.
    Edit edit = SetField(step, v.objectId, v.component, fieldPath, v.value);
    description = std::move(edit.description);
    step.SetText(std::move(edit.text));
  }
  // A single value keeps the description SetField gave it, which names the object; several are
  // described by their count and the first one's component type.
  if (values.size() > 1) {
    const Json& components = ComponentsOf(doc.Entry(PlaceOf(doc, values[0].objectId)));
    description = fmt::format("set {}.{} of {} objects", components[values[0].component].value("type", "?"),
                              PathText(fieldPath), values.size());
  }
  return {description, step.Text(), {}, {}};
}

// Finds the matching component on each other object by type and by its rank among components of
// that type, since indices may differ. With types A, B, A shown and component 2 chosen, the rank
// is 1; on an object with A, A, B that is index 1. One object without a match makes the whole
// answer none, otherwise the result runs parallel to `others`.
std::optional<std::vector<size_t>> SameComponentOn(const SceneDocument& doc, const Json& objectId, size_t component,
                                                   const std::vector<Json>& others) {
  const Json& shown = ComponentsOf(doc.Entry(PlaceOf(doc, objectId)));
  if (component >= shown.size() || !shown[component].is_object()) return std::nullopt;
  const std::string type = shown[component].value("type", std::string());
  const auto isType = [&](const Json& c) { return c.is_object() && c.value("type", std::string()) == type; };
  const auto occurrence = std::count_if(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(component), isType);
  std::vector<size_t> places;
  for (const Json& id : others) {
    const auto place = doc.Find(id);
    if (!place) return std::nullopt;
    const Json& list = ComponentsOf(doc.Entry(*place));
    std::ptrdiff_t seen = 0;
    std::optional<size_t> match;
    // seen counts only components of the type, because && skips the increment for the rest.
    for (size_t c = 0; c < list.size() && !match; ++c)
      if (isType(list[c]) && seen++ == occurrence) match = c;
    if (!match) return std::nullopt;
    places.push_back(*match);
  }
  return places;
}

// Carries over just the elements the user changed: shown [1, 2, 3] edited to [1, 5, 3] turns
// another object's [7, 8, 9] into [7, 5, 9].
Json WithChangedElements(const Json& other, const Json& shown, const Json& changed) {
  const auto numbers = [&](const Json& v) {
    return v.is_array() && v.size() == changed.size() &&
           std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
  };
  // Merging by element makes sense for number lists of one length. Anything else, such as text,
  // records or lists of unequal size, takes the changed value whole.
  if (!changed.is_array() || !numbers(shown) || !numbers(other) || !numbers(changed)) return changed;
  Json out = other;
  for (size_t i = 0; i < changed.size(); ++i)
    if (changed[i] != shown[i]) out[i] = changed[i];
  return out;
}

Edit SetObjectKey(const SceneDocument& doc, const Json& objectId, const std::string& key, const Json& value) {
  // Keys that tie entries together are left out: "id" and "parent" have rules of their own, the
  // latter in Reparent, and components have their own commands.
  static const std::set<std::string> kKeys = {"name", "tag", "active", "position", "rotation", "scale"};
  if (!kKeys.count(key)) throw EditRefused(fmt::format("an object has no key \"{}\" to set", key));
  const EntryPlace place = PlaceOf(doc, objectId);
  JsonTextEditor editor = EditorOf(doc);
  editor.Set(Join(place.Path(), {key}), value);
  return {fmt::format("set {}.{}", ObjectLabel(doc, objectId), key), editor.Text(), {}, {}};
}

Edit SetObjectKeys(const SceneDocument& doc, const std::vector<Json>& objectIds, const std::string& key,
                   const Json& value, std::optional<size_t> element) {
  if (objectIds.empty()) throw EditRefused(fmt::format("no object to set \"{}\" of", key));
  // An element is an axis 0 to 2, which only the three vector keys have. Checking here keeps the
  // indexing below within its three numbers.
  if (element && (*element > 2 || (key != "position" && key != "rotation" && key != "scale")))
    throw EditRefused(fmt::format("\"{}\" has no element {}", key, *element));
  SceneDocument step(doc.File(), doc.Text());
  for (const Json& id : objectIds) {
    Json v = value;
    if (element) {
      // An absent key stands for scale 1 and for position and rotation 0, the same defaults
      // Reparent reads. Setting element 1 to 4 on an object without "scale" therefore writes [1,
      // 4, 1], not zeros.
      const float fallback = key == "scale" ? 1.0f : 0.0f;
      // Read from the scratch document for each object, so the two other axes keep that object's
      // own values.
      v = step.Entry(PlaceOf(step, id)).value(key, Json::array({fallback, fallback, fallback}));
      if (!v.is_array() || v.size() != 3) v = Json::array({fallback, fallback, fallback});
      v[*element] = value;
    }
    step.SetText(SetObjectKey(step, id, key, v).text);
  }
  if (objectIds.size() == 1)
    return {fmt::format("set {}.{}", ObjectLabel(doc, objectIds[0]), key), step.Text(), {}, {}};
  return {fmt::format("set {} of {} objects", key, objectIds.size()), step.Text(), {}, {}};
}

// Writes the key for true as well as false, so enabling leaves "enabled": true in the file instead
// of taking the key out.
Edit SetComponentEnabled(const SceneDocument& doc, const Json& objectId, size_t component, bool enabled) {
  const EntryPlace place = PlaceOf(doc, objectId);
  const Json& components = ComponentsOf(doc.Entry(place));
  if (component >= components.size())
    throw EditRefused(fmt::format("{} has no component {}", ObjectLabel(doc, objectId), component));
  JsonTextEditor editor = EditorOf(doc);
  editor.Set(Join(place.Path(), {std::string("components"), component, std::string("enabled")}), enabled);
  return {fmt::format("{} {}/{}", enabled ? "enable" : "disable", ObjectLabel(doc, objectId),
                      components[component].value("type", "?")),
          editor.Text(),
          {},
          {}};
}

// Adds the component and, in the same edit, whatever it requires. An object that already has this
// type gets another one, since only the requirements are tested against what is present.
Edit AddComponent(const SceneDocument& doc, const Json& objectId, const ComponentType& type) {
  const EntryPlace place = PlaceOf(doc, objectId);
  std::vector<const ComponentType*> present;
  for (const Json& c : ComponentsOf(doc.Entry(place)))
    if (const ComponentType* t = TypeOf(c)) present.push_back(t);
  std::vector<const ComponentType*> added;
  // The type first, then what it (and what that) requires and the object lacks.
  std::function<void(const ComponentType&)> add = [&](const ComponentType& t) {
    // Recorded before its requirements are looked at. If A needs B and B needs A, adding A adds B,
    // and B then finds A present; recorded later, the two would call each other without end.
    added.push_back(&t);
    present.push_back(&t);
    for (const RequiredComponent& r : t.required)
      if (std::none_of(present.begin(), present.end(), [&](const ComponentType* p) { return Matches(r, *p); }))
        add(r.added());
  };
  add(type);
  JsonTextEditor editor = EditorOf(doc);
  const JsonPath components = Join(place.Path(), {std::string("components")});
  if (!doc.Entry(place).contains("components")) editor.Set(components, Json::array());
  // Counted in the unchanged document, so it is the first free index, 0 when the list was just
  // created. Each insertion then moves it on by one, keeping the order of `added`.
  size_t at = ComponentsOf(doc.Entry(place)).size();
  std::string names;
  for (const ComponentType* t : added) {
    editor.Insert(components, at++, Json{{"type", t->name}});
    names += (names.empty() ? "" : ", ") + t->name;
  }
  return {fmt::format("add {} to {}", names, ObjectLabel(doc, objectId)), editor.Text(), {}, {}};
}

// Refuses when another component would lose the last thing that meets one of its requirements. Of
// two components that both meet it, one can go; removing the second is refused.
Edit RemoveComponent(const SceneDocument& doc, const Json& objectId, size_t component) {
  const EntryPlace place = PlaceOf(doc, objectId);
  const Json& components = ComponentsOf(doc.Entry(place));
  if (component >= components.size())
    throw EditRefused(fmt::format("{} has no component {}", ObjectLabel(doc, objectId), component));
  const ComponentType* removed = TypeOf(components[component]);
  const std::string removedName = components[component].value("type", "?");
  // A component of unknown type cannot be tested against any requirement, so it is removed without
  // this check.
  if (removed)
    for (size_t other = 0; other < components.size(); ++other) {
      const ComponentType* needer = other == component ? nullptr : TypeOf(components[other]);
      if (!needer) continue;
      for (const RequiredComponent& r : needer->required) {
        if (!Matches(r, *removed)) continue;
        bool another = false;
        // Looks at what would be left, the needer itself included, since it may be what meets the
        // requirement.
        for (size_t k = 0; k < components.size(); ++k)
          if (k != component && TypeOf(components[k]) && Matches(r, *TypeOf(components[k]))) another = true;
        if (!another)
          throw EditRefused(fmt::format("cannot remove {} from {}: {} needs a {} on its object", removedName,
                                        ObjectLabel(doc, objectId), needer->name, r.name));
      }
    }
  JsonTextEditor editor = EditorOf(doc);
  editor.Remove(Join(place.Path(), {std::string("components"), component}));
  return {fmt::format("remove {} from {}", removedName, ObjectLabel(doc, objectId)), editor.Text(), {}, {}};
}

// Writes just the id and the name. Position, rotation and scale are absent, which the edits here
// read as no offset, no turn and scale 1.
Edit CreateObject(const SceneDocument& doc, const Json& parentId, const std::string& name) {
  return AddEntry(doc, parentId, {{"id", doc.FreshId()}, {"name", name}});
}

// Deletes the object with everything under it and cleans up what pointed at it: a plain reference
// becomes null, a listener is taken out. Each such change leaves a note, because it alters objects
// the user did not select.
Edit DeleteObject(const SceneDocument& doc, const Json& objectId) {
  const EntryPlace place = PlaceOf(doc, objectId);
  const std::vector<size_t> subtree = Subtree(doc, place);
  std::set<Json> gone;
  for (size_t i : subtree) gone.insert(doc.Section(place.section)[i]["id"]);
  std::set<std::pair<std::string, size_t>> goneEntries;
  for (size_t i : subtree) goneEntries.insert({place.section, i});

  Edit edit;
  edit.description = fmt::format("delete {}", ObjectLabel(doc, objectId));
  JsonTextEditor editor = EditorOf(doc);
  std::vector<JsonPath> listeners;
  // The walk reads the unchanged document while the editor collects changes. Setting a reference
  // to null moves no index, so paths from the document still fit the editor's text; removals would
  // move them and wait until the walk is done.
  ForEachReferenceInDocument(doc, [&](const EntryPlace& at, size_t component, const ComponentType& type,
                                      const Reference& ref) {
    // References held by entries that are being deleted go with them and need neither change nor
    // note.
    if (goneEntries.count({at.section, at.index}) || !gone.count(*ref.id)) return;
    const JsonPath fields = Join(at.Path(), {std::string("components"), component, std::string("fields")});
    const std::string where =
        fmt::format("{}/{}.{}", ObjectLabel(doc, doc.Entry(at)["id"]), type.name, PathText(ref.path));
    if (ref.listener) {
      // Dropping the last step turns the path of the target into that of the listener: "onHit", 1,
      // "target" becomes "onHit", 1.
      listeners.push_back(Join(fields, JsonPath(ref.path.begin(), ref.path.end() - 1)));
      edit.notes.push_back(fmt::format("took out the listener {} (it called {})", where, ObjectLabel(doc, *ref.id)));
    } else {
      editor.Set(Join(fields, ref.path), nullptr);
      edit.notes.push_back(fmt::format("cleared {} (it was {})", where, ObjectLabel(doc, *ref.id)));
    }
  });
  // Last first, so the places still to go keep their indices.
  std::sort(listeners.begin(), listeners.end(), std::greater<>());
  for (const JsonPath& path : listeners) editor.Remove(path);
  // Entries go after the listeners, whose paths contain entry indices: with entry 2 removed first,
  // a path through entry 5 would lead to what was entry 6. Going from the back keeps the remaining
  // indices of the subtree right too.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) editor.Remove({place.section, *it});
  edit.text = editor.Text();
  return edit;
}

namespace {

// Fresh ids for `ids`, in order, after the document's highest.
std::map<Json, Json> FreshIds(const SceneDocument& doc, const std::vector<Json>& ids) {
  // With 12 the highest id in the document, copying ids 4 and 9 maps them to 13 and 14. Both
  // sections count towards the highest, so a copy can go into either.
  std::map<Json, Json> fresh;
  int64_t next = doc.FreshId();
  for (const Json& id : ids) fresh[id] = next++;
  return fresh;
}

// A copy of `entry` under its fresh id: its parent and its references to
// copied entries point into the copy; a reference outward stays when `keeps`
// says so, else it is cleared (a listener taken out) and said in `notes`.
Json Renumbered(const Json& entry, const std::map<Json, Json>& fresh, const std::function<bool(const Json&)>& keeps,
                std::vector<std::string>& notes) {
  Json copy = entry;
  copy["id"] = fresh.at(entry["id"]);
  // A parent outside the copied set is left as it is, which makes a duplicated root a sibling of
  // the original. Callers for which that parent would be wrong remove it afterwards.
  if (copy.contains("parent") && fresh.count(copy["parent"])) copy["parent"] = fresh.at(copy["parent"]);
  if (!copy.contains("components") || !copy["components"].is_array()) return copy;
  for (Json& component : copy["components"]) {
    const ComponentType* type = TypeOf(component);
    if (!type || !component.contains("fields")) continue;
    // Changes are gathered during the walk and made after it, because the references seen point
    // into the very fields that would change.
    std::vector<std::pair<JsonPath, Json>> remapped;
    std::vector<JsonPath> cleared, listeners;
    ForEachReference(*type, component["fields"], [&](const Reference& ref) {
      if (auto it = fresh.find(*ref.id); it != fresh.end())
        remapped.emplace_back(ref.path, it->second);
      else if (!keeps(*ref.id)) {
        (ref.listener ? listeners : cleared).push_back(ref.path);
        notes.push_back(fmt::format("cleared {}/{}.{} in the copy (it was {}, which this scene does not have)",
                                    entry.value("name", std::string()), type->name, PathText(ref.path),
                                    ref.id->dump()));
      }
    });
    Json& fields = component["fields"];
    // New ids and nulls go in before any listener is erased. Erasing shifts the elements behind
    // it, and the gathered paths would then lead to the wrong ones.
    for (const auto& [path, id] : remapped) fields[Pointer(path)] = id;
    for (const JsonPath& path : cleared) fields[Pointer(path)] = nullptr;
    // A listener's path ends at its "target": the listener is the element above it, taken out last first.
    std::sort(listeners.begin(), listeners.end(), std::greater<>());
    for (const JsonPath& path : listeners) {
      // For "onHit", 1, "target" the element is "onHit", 1: its path without the index finds the
      // list, and the index says what to erase.
      const JsonPath element(path.begin(), path.end() - 1);
      fields[Pointer(JsonPath(element.begin(), element.end() - 1))].erase(std::get<size_t>(element.back()));
    }
  }
  return copy;
}

// Used for copies within one document, where an id outside the copy still names the same object.
bool KeepEveryReference(const Json&) { return true; }

// Copies the entry and everything under it, with the fresh ids `fresh` gives
// them, into `section` at `at`; references inside the copy to copied entries
// point into the copy. The copy's root gets `rootName`, and leaves its parent
// when it changes section.
void CopySubtree(const SceneDocument& doc, const EntryPlace& place, JsonTextEditor& editor, const std::string& section,
                 size_t at, const std::string& rootName, const std::map<Json, Json>& fresh) {
  const Json& list = doc.Section(place.section);
  std::vector<Json> copies;
  // Stays empty, as notes are written for dropped references and here each one is kept.
  std::vector<std::string> unused;
  for (size_t i : Subtree(doc, place)) {
    Json copy = Renumbered(list[i], fresh, KeepEveryReference, unused);
    // Only the root is renamed. The members below keep their names, and their parent links already
    // point into the copy.
    if (i == place.index) {
      copy["name"] = rootName;
      // The old parent is in the other section, so the root goes to the top of the new one.
      if (section != place.section) copy.erase("parent");
    }
    copies.push_back(std::move(copy));
  }
  // With no list to insert into, the section is written whole and `at` does not matter.
  if (!doc.Json().contains(section)) {
    editor.Set({section}, Json(copies));
    return;
  }
  // Each copy goes one place further on, so the copies stand together in the order of the
  // originals.
  for (Json& copy : copies) editor.Insert({section}, at++, copy);
}

// The ids of the entry and everything under it, in file order.
std::vector<Json> SubtreeIds(const SceneDocument& doc, const EntryPlace& place) {
  std::vector<Json> ids;
  for (size_t i : Subtree(doc, place)) ids.push_back(doc.Section(place.section)[i]["id"]);
  return ids;
}

// For a single subtree, which needs no ids shared with other copies; DuplicateObjects passes its
// own map instead.
void CopySubtree(const SceneDocument& doc, const EntryPlace& place, JsonTextEditor& editor, const std::string& section,
                 size_t at, const std::string& rootName) {
  CopySubtree(doc, place, editor, section, at, rootName, FreshIds(doc, SubtreeIds(doc, place)));
}

Edit CopyToSection(const SceneDocument& doc, const Json& id, const std::string& from, const std::string& to,
                   const char* verb) {
  const EntryPlace place = PlaceOf(doc, id);
  // Find searches both sections, so an id from the wrong one would be found. Without this test,
  // instantiating a scene object would copy it within "objects".
  if (place.section != from)
    throw EditRefused(fmt::format("{} is not one of the scene's {}", ObjectLabel(doc, id), from));
  JsonTextEditor editor = EditorOf(doc);
  CopySubtree(doc, place, editor, to, doc.Section(to).size(), doc.Entry(place).value("name", std::string()));
  return {fmt::format("{} {}", verb, ObjectLabel(doc, id)), editor.Text(), {}, {}};
}

}  // namespace

// The copy goes behind the last member of the subtree, not right behind the root: for members at
// 2, 3 and 6 it starts at 7. Its root keeps the original's parent.
Edit DuplicateObject(const SceneDocument& doc, const Json& objectId) {
  const EntryPlace place = PlaceOf(doc, objectId);
  JsonTextEditor editor = EditorOf(doc);
  CopySubtree(doc, place, editor, place.section, Subtree(doc, place).back() + 1,
              doc.Entry(place).value("name", std::string()) + " (copy)");
  return {fmt::format("duplicate {}", ObjectLabel(doc, objectId)), editor.Text(), {}, {}};
}

// The template stays as it is; the copy gets ids of its own, so it can be instantiated again.
Edit InstantiateTemplate(const SceneDocument& doc, const Json& templateId) {
  return CopyToSection(doc, templateId, "templates", "objects", "instantiate");
}

// The object stays in the scene, and the template is a separate copy: later changes to one do not
// reach the other.
Edit MakeTemplate(const SceneDocument& doc, const Json& objectId) {
  return CopyToSection(doc, objectId, "objects", "templates", "make a template of");
}

// The mesh name doubles as the object's name, and the one component is a renderer that shows it.
Edit CreatePrimitive(const SceneDocument& doc, const Json& parentId, const std::string& mesh) {
  return AddEntry(doc, parentId,
                  {{"id", doc.FreshId()},
                   {"name", mesh},
                   {"components", Json::array({{{"type", "MeshRenderer"}, {"fields", {{"mesh", mesh}}}}})}});
}

namespace {

// True when an ancestor of the entry is in `ids`.
bool UnderAnyOf(const SceneDocument& doc, const Json& id, const std::vector<Json>& ids) {
  std::set<Json> seen;
  // Climbs from the parent, so an id's own presence in the list does not count. It ends at the
  // top, at a parent the document lacks, or at one met before, which stops it when parents form a
  // loop.
  for (auto place = doc.Find(id); place;) {
    const Json parent = doc.Entry(*place).value("parent", Json());
    if (parent.is_null() || !seen.insert(parent).second) return false;
    if (std::find(ids.begin(), ids.end(), parent) != ids.end()) return true;
    place = doc.Find(parent);
  }
  return false;
}

// The listed objects that are not under another listed one, each once, in the list's order.
std::vector<Json> Roots(const SceneDocument& doc, const std::vector<Json>& ids, const char* verb) {
  // Commands on a selection take whole subtrees, so a child selected along with its parent would
  // be handled twice. If 5 lies under 2, the list 5, 2, 2 comes down to 2.
  std::vector<Json> roots;
  for (const Json& id : ids) {
    // Called for its refusal: an unknown id stops the command here.
    PlaceOf(doc, id);
    if (!UnderAnyOf(doc, id, ids) && std::find(roots.begin(), roots.end(), id) == roots.end()) roots.push_back(id);
  }
  if (roots.empty()) throw EditRefused(fmt::format("nothing to {}", verb));
  return roots;
}

}  // namespace

Edit DeleteObjects(const SceneDocument& doc, const std::vector<Json>& objectIds) {
  const std::vector<Json> roots = Roots(doc, objectIds, "delete");
  // One root left, even out of a longer selection, gets the single command's description, which
  // names the object.
  if (roots.size() == 1) return DeleteObject(doc, roots.front());
  // Each in turn, on the text the last one left.
  SceneDocument step(doc.File(), doc.Text());
  Edit all;
  all.description = fmt::format("delete {} objects", roots.size());
  for (const Json& id : roots) {
    // Looked up by id in the scratch document each time, since the deletion before may have moved
    // the entries.
    Edit edit = DeleteObject(step, id);
    all.notes.insert(all.notes.end(), edit.notes.begin(), edit.notes.end());
    step.SetText(std::move(edit.text));
  }
  all.text = step.Text();
  return all;
}

Edit DuplicateObjects(const SceneDocument& doc, const std::vector<Json>& objectIds) {
  const std::vector<Json> roots = Roots(doc, objectIds, "duplicate");
  if (roots.size() == 1) return DuplicateObject(doc, roots.front());
  // One set of fresh ids for all the copies, so references between them point into the copies.
  std::vector<Json> copied;
  // Roots do not contain one another, so no member is listed twice and each gets one fresh id.
  for (const Json& id : roots)
    for (const Json& member : SubtreeIds(doc, PlaceOf(doc, id))) copied.push_back(member);
  const std::map<Json, Json> fresh = FreshIds(doc, copied);
  // Each copy goes right after what it copies; the last place first, so the places still to come keep their indices.
  std::vector<std::pair<EntryPlace, size_t>> places;
  for (const Json& id : roots) {
    const EntryPlace place = PlaceOf(doc, id);
    places.emplace_back(place, Subtree(doc, place).back() + 1);
  }
  // Ordered by section, then by insertion point, both descending. With points 4 and 9 in one
  // section, 9 is served first and 4 still holds. Points in a section differ, because the subtrees
  // share no last member.
  std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.section, a.second) > std::tie(b.first.section, b.second);
  });
  JsonTextEditor editor = EditorOf(doc);
  // Entries and indices are read from the unchanged document on each turn while the insertions
  // pile up in the editor.
  for (const auto& [place, at] : places)
    CopySubtree(doc, place, editor, place.section, at, doc.Entry(place).value("name", std::string()) + " (copy)",
                fresh);
  return {fmt::format("duplicate {} objects", roots.size()), editor.Text(), {}, {}};
}

// Copies the entries with their old ids and links. PasteEntries gives out fresh ids later, against
// the scene pasted into, and uses "scene" to decide what ids outside the copy mean.
Json CopyObjects(const SceneDocument& doc, const std::vector<Json>& objectIds) {
  Json entries = Json::array();
  for (const Json& id : Roots(doc, objectIds, "copy")) {
    const EntryPlace place = PlaceOf(doc, id);
    for (size_t i : Subtree(doc, place)) entries.push_back(doc.Section(place.section)[i]);
  }
  return {{"copied", kCopiedObjects}, {"scene", doc.File().lexically_normal().string()}, {"objects", entries}};
}

namespace {

Edit PasteEntries(const SceneDocument& doc, const Json& copied) {
  if (!copied.is_object() || !copied.contains("objects") || !copied["objects"].is_array() || copied["objects"].empty())
    throw EditRefused("nothing copied to paste");
  const Json& entries = copied["objects"];
  // Each entry is checked for an id before the mapping is built, since Renumbered looks up the id
  // of each one.
  std::vector<Json> ids;
  for (const Json& entry : entries) {
    if (!entry.is_object() || !entry.contains("id"))
      throw EditRefused("what was copied is not a list of scene objects");
    ids.push_back(entry["id"]);
  }
  // Pasting into the scene of origin renumbers too, as the originals may still be there, and so
  // may an earlier paste.
  const std::map<Json, Json> fresh = FreshIds(doc, ids);
  // Ids outside the copy mean the objects of the scene they were copied from: kept only when that is this one.
  const bool sameScene = copied.value("scene", std::string()) == doc.File().lexically_normal().string();
  // Being the same file is not enough: the object may have been deleted since the copy, and a
  // reference to it is then cleared with a note.
  const auto keeps = [&](const Json& id) { return sameScene && doc.Find(id).has_value(); };
  Edit edit;
  JsonTextEditor editor = EditorOf(doc);
  std::vector<Json> copies;
  size_t roots = 0;
  for (const Json& entry : entries) {
    Json copy = Renumbered(entry, fresh, keeps, edit.notes);
    // A copied root stays under its parent when that is one of this scene's objects; else it goes to the top.
    if (copy.contains("parent") && !fresh.count(entry["parent"])) {
      // Pasted entries go to "objects" whatever section they came from, so a parent among the
      // templates is dropped as well.
      const auto parent = keeps(entry["parent"]) ? doc.Find(entry["parent"]) : std::nullopt;
      if (!parent || parent->section != "objects") copy.erase("parent");
    }
    // Counts the entries whose parent was not copied along, for the description; the members under
    // them are not counted.
    if (!entry.contains("parent") || !fresh.count(entry["parent"])) ++roots;
    copies.push_back(std::move(copy));
  }
  if (!doc.Json().contains("objects"))
    editor.Set({"objects"}, Json(copies));
  else
    for (size_t at = doc.Section("objects").size(); Json & copy : copies) editor.Insert({"objects"}, at++, copy);
  edit.description = roots == 1 ? fmt::format("paste {}", entries[0].value("name", std::string("an object")))
                                : fmt::format("paste {} objects", roots);
  edit.text = editor.Text();
  return edit;
}

}  // namespace

// Refusals from PasteEntries pass through unchanged; errors from the JSON library are turned into
// refusals.
Edit PasteObjects(const SceneDocument& doc, const Json& copied) {
  // What is pasted comes from outside (the system clipboard): a value of the wrong kind anywhere is refused.
  try {
    return PasteEntries(doc, copied);
  } catch (const Json::exception& e) {
    throw EditRefused(fmt::format("what was copied is not a list of scene objects: {}", e.what()));
  }
}

// Changes the parent while the object stays where it is in the world, by recomputing its local
// position, rotation and scale. The entry keeps its place in the section. A null parentId moves it
// to the top.
Edit Reparent(const SceneDocument& doc, const LiveScene& live, const Json& objectId, const Json& parentId) {
  const EntryPlace place = PlaceOf(doc, objectId);
  const Json& entry = doc.Entry(place);
  if (!parentId.is_null()) {
    const EntryPlace parentPlace = PlaceOf(doc, parentId);
    if (parentPlace.section != place.section)
      throw EditRefused(
          fmt::format("{} and {} are not in the same section", ObjectLabel(doc, objectId), ObjectLabel(doc, parentId)));
    // Up the new parent's chain: meeting the object would make a loop.
    for (Json up = parentId; !up.is_null();) {
      // The walk starts at the new parent itself, so putting an object under itself is refused
      // here too.
      if (up == objectId)
        throw EditRefused(fmt::format("cannot put {} under {}: that is inside it", ObjectLabel(doc, objectId),
                                      ObjectLabel(doc, parentId)));
      const auto upPlace = doc.Find(up);
      up = upPlace ? doc.Entry(*upPlace).value("parent", Json()) : Json();
    }
  }
  const SceneObject* object = live.Find(objectId);
  const SceneObject* parent = parentId.is_null() ? nullptr : live.Find(parentId);
  // The text alone does not give world placement, so both objects must also exist in the built
  // scene.
  if (!object || (!parentId.is_null() && !parent))
    throw EditRefused("the scene as built has no such object; fix the scene first");
  const Transform& t = object->GetTransform();
  // World values, which are also the local ones for an object without a parent, so moving to the
  // top needs no conversion.
  Vec3 position = t.Position();
  Quat rotation = t.Rotation();
  Vec3 scale = t.WorldScale();
  if (parent) {
    const Transform& p = parent->GetTransform();
    // Into the parent's space: for an unrotated parent of scale 1 at (2, 0, 0), an object at (5,
    // 0, 0) gets the local position (3, 0, 0).
    position = p.InverseTransformPoint(position);
    rotation = glm::inverse(p.Rotation()) * rotation;
    scale /= p.WorldScale();
  }
  JsonTextEditor editor = EditorOf(doc);
  const JsonPath path = place.Path();
  if (parentId.is_null()) {
    // At the top there is no "parent" key at all, so it is removed rather than set to null, and
    // left alone when already absent.
    if (entry.contains("parent")) editor.Remove(Join(path, {std::string("parent")}));
  } else {
    editor.Set(Join(path, {std::string("parent")}), parentId);
  }
  // Only what moved is written, so a move under a parent at the origin changes one key.
  if (!Near(entry.value("position", Json::array({0, 0, 0})), position))
    editor.Set(Join(path, {std::string("position")}), ToJson(position));
  const Json oldRotation = entry.value("rotation", Json::array({0, 0, 0}));
  if (!Near(oldRotation, ToEuler(rotation))) {
    // Euler angles that name the same rotation differently ([0, -90, 0], [0, 270, 0]) are kept.
    Vec3 euler{0.0f};
    for (int i = 0; i < 3 && oldRotation.is_array() && oldRotation.size() == 3; ++i)
      euler[i] = oldRotation[static_cast<size_t>(i)].get<float>();
    // Two quaternions of opposite sign are the same rotation, hence the absolute value. Turns of
    // 270 and -90 degrees about y have a dot product of -1, so the angles in the file stay.
    if (std::abs(glm::dot(FromEuler(euler), rotation)) < 1.0f - 1e-6f)
      editor.Set(Join(path, {std::string("rotation")}), ToJson(ToEuler(rotation)));
  }
  // A missing "scale" is compared as 1, so an object that ends up at scale 1 does not gain the
  // key.
  if (!Near(entry.value("scale", Json::array({1, 1, 1})), scale))
    editor.Set(Join(path, {std::string("scale")}), ToJson(scale));
  return {fmt::format("move {} under {}", ObjectLabel(doc, objectId),
                      parentId.is_null() ? std::string("the top") : ObjectLabel(doc, parentId)),
          editor.Text(),
          {},
          {}};
}

// Runs a component's authoring capture on the built object and writes the fields it changed into
// the text.
Edit Capture(const SceneDocument& doc, LiveScene& live, const Json& objectId, size_t component,
             const VornexTemplate::Animations::AuthoringCapture& capture) {
  const EntryPlace place = PlaceOf(doc, objectId);
  const Json& components = ComponentsOf(doc.Entry(place));
  const std::string label = fmt::format("{}/{}.{}", ObjectLabel(doc, objectId), capture.type, capture.menuName);
  // The index comes from the caller and must fit the text; the next check asks the same of the
  // built object. Both are needed, as values are read from one and written to the other at the
  // same index.
  if (component >= components.size() || components[component].value("type", "") != capture.type)
    throw EditRefused(fmt::format("{}: the object's component {} is not a {}", label, component, capture.type));
  SceneObject* object = live.Find(objectId);
  if (!object || component >= object->Components().size() ||
      object->Components()[component]->Type().name != capture.type)
    throw EditRefused(fmt::format("{}: the scene as built has no such component; fix the scene first", label));
  // Works on the live component itself and gets the id table, so what it reports can be written in
  // the file's terms.
  const CaptureResult result = RunCapture(*object->Components()[component], capture, live.Ids());
  Edit edit;
  edit.description = "capture " + label;
  JsonTextEditor editor = EditorOf(doc);
  const JsonPath fields = Join(place.Path(), {std::string("components"), component, std::string("fields")});
  // Just the fields reported as changed are written, one by one, so the component's other fields
  // keep their bytes. With no change reported, the text comes back as it was.
  for (const CapturedField& change : result.changes) {
    JsonPath path = fields;
    for (const std::string& step : change.path) path.emplace_back(step);
    editor.Set(path, change.after);
  }
  // Errors do not refuse the edit: they travel as notes beside the changes that were reported.
  for (const std::string& line : result.errors) edit.notes.push_back(fmt::format("{}: {}", label, line));
  edit.text = editor.Text();
  return edit;
}

}  // namespace vx::editor
