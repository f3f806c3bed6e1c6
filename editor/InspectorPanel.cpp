// The inspector: the selected object's own keys (name, tag, active, pose) and
// each of its components, their fields drawn from the type registry: numbers
// as drags (sliders where the field has a range), booleans, text, colours
// with a picker, vectors, enumerations and eases as named lists, references
// as pickers, event lists as their listeners (target, operation, arguments), nested records folded. Help
// texts show as tooltips; hidden and internal fields are left out. Values come from the
// live component (what the scene reader made of the file); a change sets the
// one field it touched, and a drag is one undo step. With several selected, a
// component they all have is edited on all of them, values they do not share
// shown as mixed.
#include "editor/EditorState.h"

#include "engine/core/ComponentType.h"
#include "engine/core/FieldType.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/tween/Ease.h"
#include "game/Animations/AuthoringCaptures.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace vx::editor {

namespace {

using Json = nlohmann::json;
using Kind = FieldType::Kind;

// A new element for a list of this type.
Json DefaultOf(const FieldType& type) {
  // The values have the shape the file stores, so a new element can be drawn and edited by Value
  // straight away. Kinds without a case, such as references, start as null, which the pickers show
  // as "None".
  switch (type.kind) {
    case Kind::Bool:
      return false;
    case Kind::Integer:
    case Kind::Enumeration:
      // The first named value if there are names, otherwise the number nearest to 0 that the type
      // allows: a range of 1 to 10 gives 1.
      return type.values.empty() ? Json(std::clamp<int64_t>(0, type.min, type.max)) : Json(type.values.front().value);
    case Kind::Number:
      return 0;
    case Kind::String:
      return "";
    case Kind::NamedValue:
      // Stored by its name, where an enumeration is stored by its number.
      return type.values.empty() ? Json("") : Json(std::string(type.values.front().name));
    case Kind::Vector:
      return Json(std::vector<float>(static_cast<size_t>(type.size), 0.0f));
    case Kind::Color:
      return Json::array({1, 1, 1, 1});
    case Kind::Rotation:
      return Json::array({0, 0, 0});
    case Kind::List:
    case Kind::Events:
      return Json::array();
    case Kind::Record:
      return Json::object();
    default:
      return nullptr;
  }
}

// The id is part of the label because names may repeat: "Door" with id 12 reads "Door  #12". A
// filter run over this label therefore finds ids too.
std::string EntryLabel(const Json& entry) {
  return fmt::format("{}  #{}", entry.value("name", std::string("(no name)")), entry["id"].dump());
}

// The type must match exactly, case included; an entry without a component array has none.
bool HasComponent(const Json& entry, const std::string& type) {
  if (!entry.contains("components") || !entry["components"].is_array()) return false;
  for (const Json& c : entry["components"])
    if (c.is_object() && c.value("type", std::string()) == type) return true;
  return false;
}

// The same component on another selected object, edited together with the one shown.
struct Peer {
  Json objectId;
  size_t component;  // its place in that object's list
  // Compared with the shown object's values to tell mixed fields, and used as the starting point
  // when a change is carried over to this object.
  Json values;       // its fields as built
};

// The value down `path` in a component's field values; null where there is none.
Json At(const Json& values, const JsonPath& path) {
  // Walks by pointer and copies just the value it ends on. Each step must be a key: std::get
  // throws on a list index, and FieldDrawer::Field builds its paths from names alone.
  const Json* at = &values;
  for (const JsonStep& step : path) {
    const std::string& key = std::get<std::string>(step);
    if (!at->is_object() || !at->contains(key)) return nullptr;
    at = &(*at)[key];
  }
  return *at;
}

// An ease's curve from 0 to 1 over the field's row: how the tween moves.
void EaseCurve(Ease ease) {
  constexpr int kSamples = 32;
  float samples[kSamples];
  // Divides by 31, not 32, so that the first sample lies at 0 and the last exactly at 1.
  for (int i = 0; i < kSamples; ++i) samples[i] = ApplyEase(ease, static_cast<float>(i) / (kSamples - 1));
  const float height = ImGui::GetFrameHeight();
  // The plot runs from -0.3 to 1.3, which leaves room for eases that swing below 0 or past 1.
  ImGui::PlotLines("##ease", samples, kSamples, 0, nullptr, -0.3f, 1.3f, {height * 2.5f, height});
}

// Goes through unsigned char because tolower is undefined for the negative values a plain char can
// have in non-ASCII text.
bool ContainsIgnoringCase(const std::string& text, const char* part) {
  const std::string p(part);
  return std::search(text.begin(), text.end(), p.begin(), p.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

// Draws the fields of one component and turns edits into requests. Field is the way in: it follows
// records down by path and gives each other field to Value, which picks a widget by kind and comes
// back to itself for list elements, nested records and listener arguments. Those inner calls hand
// back the edited value, each level puts it into a copy of its own, and Field makes one request of
// the result. Nothing here writes to the document directly.
class FieldDrawer {
 public:
  // `peers`: the same component on the other selected objects, which each change sets too.
  FieldDrawer(EditorState& state, Json objectId, size_t component, const std::vector<Peer>& peers)
      : state_(state),
        doc_(state.session->Document()),
        id_(std::move(objectId)),
        component_(component),
        peers_(peers) {}

  // A field of the component (or of a record in it): records open into their
  // own fields, so a change there sets only the field it touched.
  void Field(const FieldInfo& field, const Json& value, JsonPath path) {
    if (!field.ShownInEditor()) return;
    // The path is this call's own copy, so a name added here does not show up in the paths of
    // sibling fields.
    path.emplace_back(field.name);
    if (field.type.kind == Kind::Record) {
      if (ImGui::TreeNode(field.name.c_str())) {
        Help(field);
        // A field missing from the record is passed as null, which the widgets draw as their empty
        // value.
        for (const FieldInfo& sub : field.type.record().fields)
          Field(sub, value.is_object() && value.contains(sub.name) ? value[sub.name] : Json(), path);
        ImGui::TreePop();
      }
      return;
    }
    // The merge key names the object, the component, the number of peers and the path, so
    // successive changes of one drag share it. Counting the peers keeps an edit of one object
    // apart from an edit of several.
    const std::string key =
        fmt::format("{} {} {} {}", id_.dump(), component_, peers_.size(), Json(PathKey(path)).dump());
    // One peer that differs from the shown value is enough to make the field mixed.
    const bool mixed =
        std::any_of(peers_.begin(), peers_.end(), [&](const Peer& p) { return At(p.values, path) != value; });
    if (auto changed = Value(field.type, &field, field.name, value, mixed)) {
      // The shown object takes the new value as it is. For each peer, the old and new values go
      // along with the peer's own, so that changing one element of a vector need not overwrite its
      // others.
      std::vector<FieldValue> values = {{id_, component_, *changed}};
      for (const Peer& p : peers_)
        values.push_back({p.objectId, p.component, WithChangedElements(At(p.values, path), value, *changed)});
      // The request refers to the document, not to this drawer, which lasts just while one
      // component is drawn; the values and path go in by copy.
      const SceneDocument& doc = doc_;
      state_.Request([&doc, values, path] { return SetFields(doc, values, path); }, key);
    }
  }

 private:
  // Names become ".name" and indices "[2]", so a field "color" in a record "light" reads
  // ".light.color".
  static std::string PathKey(const JsonPath& path) {
    std::string out;
    for (const JsonStep& s : path)
      out += std::holds_alternative<std::string>(s) ? "." + std::get<std::string>(s)
                                                    : fmt::format("[{}]", std::get<size_t>(s));
    return out;
  }

  // Asks about the item drawn last, so it belongs right after the widget. The field is null for
  // list elements and arguments, which have no help text.
  void Help(const FieldInfo* field) {
    if (field && !field->help.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", field->help.c_str());
  }
  void Help(const FieldInfo& field) { Help(&field); }

  // A drag ends: the next change is an undo step of its own.
  void SealWhenDone() {
    // Also asks about the last item; called after a second widget, it would miss the end of the
    // drag on the first.
    if (ImGui::IsItemDeactivated()) state_.session->History().Seal();
  }

  // Draws one value; its new value when the user changed it. `mixed`: the
  // selected objects do not share it, which the widget shows (a dash, a box
  // with a dash, "(mixed)" after the label; the widget's id stays the same).
  std::optional<Json> Value(const FieldType& type, const FieldInfo* field, const std::string& label, const Json& value,
                            bool mixed = false) {
    const std::string shown = mixed ? fmt::format("{} (mixed)###{}", label, label) : label;
    const char* name = shown.c_str();
    // A format without a placeholder prints just the dash, whatever number the widget holds.
    const char* numberFormat = mixed ? "-" : "%.3f";
    std::optional<Json> out;
    switch (type.kind) {
      case Kind::Bool: {
        // A value that is not a boolean, null included, shows as unticked and stays as it is until
        // the box is clicked.
        bool v = value.is_boolean() && value.get<bool>();
        // The flag stays on ImGui's stack until popped, so without the pop below later widgets
        // would look mixed as well.
        ImGui::PushItemFlag(ImGuiItemFlags_MixedValue, mixed);
        if (ImGui::Checkbox(name, &v)) out = v;
        ImGui::PopItemFlag();
        break;
      }
      case Kind::Integer: {
        int64_t v = value.is_number() ? value.get<int64_t>() : 0;
        // A field's range takes the place of the type's limits. List elements and arguments come
        // without a field and so fall back on the type's.
        const int64_t lo = field && field->range ? static_cast<int64_t>(field->range->first) : type.min;
        const int64_t hi = field && field->range ? static_cast<int64_t>(field->range->second) : type.max;
        // A number typed in with Ctrl + click is not held to the limits by the drag itself, hence
        // the clamp on the result.
        if (ImGui::DragScalar(name, ImGuiDataType_S64, &v, 0.2f, &lo, &hi, mixed ? "-" : nullptr))
          out = std::clamp(v, lo, hi);
        break;
      }
      case Kind::Number: {
        float v = value.is_number() ? value.get<float>() : 0.0f;
        // Equal limits of 0 and 0 tell DragFloat that there are none; a slider needs both ends, so
        // it is used just where the field gives a range.
        const bool changed = field && field->range
                                 ? ImGui::SliderFloat(name, &v, field->range->first, field->range->second, numberFormat)
                                 : ImGui::DragFloat(name, &v, 0.05f, 0.0f, 0.0f, numberFormat);
        if (changed) out = v;
        break;
      }
      case Kind::String: {
        // The zeroed buffer and the byte held back keep the text terminated after copy, which adds
        // no zero of its own.
        char buffer[1024] = {};
        if (value.is_string()) value.get_ref<const std::string&>().copy(buffer, sizeof(buffer) - 1);
        if (ImGui::InputText(name, buffer, sizeof(buffer))) out = std::string(buffer);
        break;
      }
      case Kind::Enumeration:
      case Kind::NamedValue: {
        const bool named = type.kind == Kind::NamedValue;
        // Starts as the raw JSON, so a value that matches no name still shows: an unlisted 7 reads
        // "7".
        std::string current = value.dump();
        for (const EnumName& e : type.values)
          if (named ? value == std::string(e.name) : value == e.value) current = std::string(e.name);
        // With no names to offer, the number is edited directly.
        if (type.values.empty()) {
          int v = value.is_number() ? value.get<int>() : 0;
          if (ImGui::InputInt(name, &v)) out = v;
        } else if (ImGui::BeginCombo(name, mixed ? "-" : current.c_str())) {
          for (const EnumName& e : type.values) {
            if (ImGui::Selectable(std::string(e.name).c_str(), current == e.name))
              out = named ? Json(std::string(e.name)) : Json(e.value);
            // Pointing at an ease in the open list shows its curve before it is chosen. This has
            // to follow its Selectable at once, since the hover test is about the last item.
            if (const auto ease = named ? EaseFromName(e.name) : std::nullopt; ease && ImGui::IsItemHovered()) {
              ImGui::BeginTooltip();
              EaseCurve(*ease);
              ImGui::EndTooltip();
            }
          }
          ImGui::EndCombo();
        }
        // The help is asked for before the curve is drawn, because after that the last item is the
        // plot and no longer the combo. A mixed value has no single curve to show.
        if (const auto ease = named ? EaseFromName(current) : std::nullopt; ease && !mixed) {
          Help(field);
          ImGui::SameLine();
          EaseCurve(*ease);
        }
        break;
      }
      case Kind::Vector:
      case Kind::Rotation: {
        // Room for the largest vector the widgets take; a rotation is edited as three angles.
        float v[4] = {0, 0, 0, 0};
        const int n = type.kind == Kind::Rotation ? 3 : type.size;
        // Reads no further than the shorter of the two lengths: [1, 2] in a vector of three shows
        // as 1, 2, 0.
        for (int i = 0; i < n && value.is_array() && i < static_cast<int>(value.size()); ++i)
          v[i] = value[static_cast<size_t>(i)].get<float>();
        const float speed = type.kind == Kind::Rotation ? 0.5f : 0.05f;
        const bool changed = n == 2   ? ImGui::DragFloat2(name, v, speed, 0.0f, 0.0f, numberFormat)
                             : n == 3 ? ImGui::DragFloat3(name, v, speed, 0.0f, 0.0f, numberFormat)
                                      : ImGui::DragFloat4(name, v, speed, 0.0f, 0.0f, numberFormat);
        // The whole vector comes back, not the element that moved; Field compares it with the old
        // one for the peers.
        if (changed) out = Json(std::vector<float>(v, v + n));
        break;
      }
      case Kind::Color: {
        // Elements the value lacks stay at 1, so [1, 0, 0] is an opaque red.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < 4 && value.is_array() && i < value.size(); ++i) v[i] = value[i].get<float>();
        if (ImGui::ColorEdit4(name, v, ImGuiColorEditFlags_Float)) out = Json(std::vector<float>(v, v + 4));
        break;
      }
      case Kind::ObjectRef:
      case Kind::ComponentRef:
        out = ReferencePicker(type, name, value);
        break;
      case Kind::AssetRef:
        out = AssetPicker(type, name, value);
        break;
      case Kind::List:
        out = List(type, name, value);
        break;
      case Kind::Record:
        // Records reached through Value, such as the elements of a list, come here; those that are
        // plain fields are opened by Field. The result is the whole record with one field
        // replaced, since the list around it has to be rebuilt with it.
        if (ImGui::TreeNode(name)) {
          for (const FieldInfo& sub : type.record().fields) {
            if (!sub.ShownInEditor()) continue;
            const Json current = value.is_object() && value.contains(sub.name) ? value[sub.name] : Json();
            if (auto changed = Value(sub.type, &sub, sub.name, current)) {
              Json record = value.is_object() ? value : Json::object();
              record[sub.name] = *changed;
              out = record;
            }
          }
          ImGui::TreePop();
        }
        break;
      case Kind::Events:
        out = Events(name, value);
        break;
    }
    // Nested values have already run these two lines in their own calls, so a drag inside a list
    // element is closed there.
    Help(field);
    SealWhenDone();
    return out;
  }

  // A list of the objects that fit (a component reference: those that have
  // one), with a filter by name; or a row dragged from the hierarchy onto it.
  std::optional<Json> ReferencePicker(const FieldType& type, const char* name, const Json& value) {
    // Empty means that nothing was picked; holding a JSON null means that "None" was. The callers
    // rely on that difference.
    std::optional<Json> out;
    std::string current = "None";
    if (!value.is_null()) {
      auto place = doc_.Find(value);
      // A reference to an id the document no longer has shows as "missing 12", so it can be seen
      // and replaced.
      current = place ? EntryLabel(doc_.Entry(*place)) : "missing " + value.dump();
    }
    // The filter by component applies just when the target is a registered type; otherwise each
    // object fits.
    const bool component = type.kind == Kind::ComponentRef && ComponentType::Find(type.target);
    const auto fits = [&](const Json& e) { return e.is_object() && (!component || HasComponent(e, type.target)); };
    if (ImGui::BeginCombo(name, current.c_str(), ImGuiComboFlags_HeightLarge)) {
      // One buffer serves each picker, so it is emptied when a list opens; the text from the last
      // one would hide entries here.
      static char filter[128] = {};
      if (ImGui::IsWindowAppearing()) {
        filter[0] = 0;
        ImGui::SetKeyboardFocusHere();
      }
      ImGui::InputTextWithHint("##find", "find by name", filter, sizeof(filter));
      if (ImGui::Selectable("None", value.is_null())) out = nullptr;
      for (const char* section : {"objects", "templates"})
        for (const Json& e : doc_.Section(section)) {
          if (!fits(e)) continue;
          const std::string label = EntryLabel(e);
          if (filter[0] && !ContainsIgnoringCase(label, filter)) continue;
          ImGui::PushID(e["id"].dump().c_str());
          if (ImGui::Selectable(label.c_str(), e["id"] == value)) out = e["id"];
          ImGui::PopID();
        }
      ImGui::EndCombo();
    }
    if (ImGui::BeginDragDropTarget()) {
      if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kObjectPayload)) {
        // With exceptions turned off, text that does not parse gives a discarded value instead of
        // throwing in the middle of a frame.
        const Json dropped = Json::parse(std::string(static_cast<const char*>(p->Data), p->DataSize), nullptr, false);
        const auto place = doc_.Find(dropped);
        // A dropped row has to pass the same test as the entries of the list. One that fails
        // leaves the reference as it was and is reported in a note.
        if (place && fits(doc_.Entry(*place)))
          out = dropped;
        else
          state_.session->Note(fmt::format("{} has no {} to refer to", ObjectLabel(doc_, dropped), type.target));
      }
      ImGui::EndDragDropTarget();
    }
    return out;
  }

  // References an asset by name, offering the names the library has for the target type. Without a
  // library the list has "None" alone, and the current name still shows.
  std::optional<Json> AssetPicker(const FieldType& type, const char* name, const Json& value) {
    std::optional<Json> out;
    const std::string current = value.is_string() ? value.get<std::string>() : "None";
    if (ImGui::BeginCombo(name, current.c_str())) {
      if (ImGui::Selectable("None", value.is_null())) out = nullptr;
      if (state_.assets)
        for (const std::string& asset : state_.assets->Names(type.target))
          if (ImGui::Selectable(asset.c_str(), asset == current)) out = asset;
      ImGui::EndCombo();
    }
    return out;
  }

  // Each edit copies the list, changes the copy and hands it back whole, so the caller sees one
  // new value whether an element changed, came or went.
  std::optional<Json> List(const FieldType& type, const char* name, const Json& value) {
    std::optional<Json> out;
    const Json list = value.is_array() ? value : Json::array();
    // The node's id comes from the name and not from the text with the count, so the list stays
    // open when its length changes.
    if (!ImGui::TreeNode(name, "%s [%zu]", name, list.size())) return out;
    for (size_t i = 0; i < list.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      // Recurses into Value, so lists of records or of lists work too. The index pushed above
      // keeps equal widgets in different elements apart.
      if (auto changed = Value(*type.element, nullptr, fmt::format("[{}]", i), list[i])) {
        Json edited = list;
        edited[i] = *changed;
        out = edited;
      }
      ImGui::PopID();
    }
    if (ImGui::SmallButton("+")) {
      // The new element goes at the end: [3, 5] of integers that may be 0 becomes [3, 5, 0].
      Json edited = list;
      edited.push_back(DefaultOf(*type.element));
      out = edited;
    }
    ImGui::SameLine();
    // Takes off the last element, and is not drawn for an empty list, which has none to erase.
    if (!list.empty() && ImGui::SmallButton("-")) {
      Json edited = list;
      edited.erase(edited.size() - 1);
      out = edited;
    }
    ImGui::TreePop();
    return out;
  }

  // Listeners as "Object / Component.operation(args)", each with its remove
  // button; opened, its target, its operation (among those of the target's
  // components) and the operation's arguments. A new one picks any object's operation.
  std::optional<Json> Events(const char* name, const Json& value) {
    std::optional<Json> out;
    const Json list = value.is_array() ? value : Json::array();
    if (!ImGui::TreeNode(name, "%s (%zu)", name, list.size())) return out;
    for (size_t i = 0; i < list.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      // The loop goes on over the untouched list after a removal, so its indices stay right for
      // the listeners still to be drawn.
      if (ImGui::SmallButton("x")) {
        Json edited = list;
        edited.erase(i);
        out = edited;
      }
      ImGui::SameLine();
      if (auto changed = Listener(list[i])) {
        Json edited = list;
        edited[i] = *changed;
        out = edited;
      }
      ImGui::PopID();
    }
    // Lists each operation of each object in the scene at once, so one click fixes target,
    // component and operation. Templates are not offered.
    if (ImGui::BeginCombo("add listener", "")) {
      for (const Json& e : doc_.Section("objects"))
        ForEachOperation(e, [&](const ComponentType& t, const OperationInfo& op) {
          const std::string text = fmt::format("{} / {}.{}", EntryLabel(e), t.name, op.name);
          if (ImGui::Selectable(text.c_str())) {
            Json edited = list;
            edited.push_back(Calling(e["id"], t, op));
            out = edited;
          }
        });
      ImGui::EndCombo();
    }
    ImGui::TreePop();
    return out;
  }

  // Calls `visit` with each operation of each registered component the entry lists.
  static void ForEachOperation(const Json& entry,
                               const std::function<void(const ComponentType&, const OperationInfo&)>& visit) {
    // Entries without a component array, and components whose type is not registered, are passed
    // over without a visit.
    if (!entry.is_object() || !entry.contains("components") || !entry["components"].is_array()) return;
    for (const Json& c : entry["components"])
      if (const ComponentType* t = c.is_object() ? ComponentType::Find(c.value("type", std::string())) : nullptr)
        for (const OperationInfo& op : t->operations) visit(*t, op);
  }

  // A listener calling `op` of `type` on `target`, its arguments at their defaults.
  static Json Calling(const Json& target, const ComponentType& type, const OperationInfo& op) {
    Json listener = {{"target", target}, {"component", type.name}, {"operation", op.name}};
    // An operation that takes nothing gets no "args" key at all; Listener shows that as "()".
    if (!op.arguments.empty()) {
      listener["args"] = Json::array();
      for (const FieldType& argument : op.arguments) listener["args"].push_back(DefaultOf(argument));
    }
    return listener;
  }

  // Draws one listener and gives back an edited copy. The node's id is the fixed text "listener",
  // so its label can follow the edits without closing it; the index that Events pushes tells
  // listeners apart.
  std::optional<Json> Listener(const Json& l) {
    std::optional<Json> out;
    const Json target = l.value("target", Json());
    const std::string component = l.value("component", std::string("?"));
    const std::string operation = l.value("operation", std::string("?"));
    const auto place = doc_.Find(target);
    if (!ImGui::TreeNode("listener", "%s / %s.%s%s", place ? EntryLabel(doc_.Entry(*place)).c_str() : "?",
                         component.c_str(), operation.c_str(), l.contains("args") ? l["args"].dump().c_str() : "()"))
      return out;
    // The picker asks for a field type, and a listener's target belongs to no registered field, so
    // one is made once and kept. As an object reference it accepts objects whatever their
    // components.
    static const FieldType kObject = [] {
      FieldType t;
      t.kind = Kind::ObjectRef;
      t.name = "object";
      return t;
    }();
    // Picking another target leaves the component and operation as they were.
    if (auto picked = ReferencePicker(kObject, "target", target)) {
      Json edited = l;
      edited["target"] = *picked;
      out = edited;
    }
    // Looked up by the component's type and not through the target, so the arguments can be edited
    // even while the target is missing.
    const OperationInfo* called = nullptr;
    if (const ComponentType* type = ComponentType::Find(component))
      for (const OperationInfo& op : type->operations)
        if (op.name == operation) called = &op;
    // Choosing an operation builds a new listener, which puts the arguments back to their
    // defaults: the old ones belonged to another signature.
    if (ImGui::BeginCombo("operation", fmt::format("{}.{}", component, operation).c_str())) {
      if (place)
        ForEachOperation(doc_.Entry(*place), [&](const ComponentType& t, const OperationInfo& op) {
          const std::string text = fmt::format("{}.{}", t.name, op.name);
          if (ImGui::Selectable(text.c_str(), t.name == component && op.name == operation))
            out = Calling(target, t, op);
        });
      ImGui::EndCombo();
    }
    if (called) {
      const Json args = l.contains("args") && l["args"].is_array() ? l["args"] : Json::array();
      for (size_t k = 0; k < called->arguments.size(); ++k) {
        ImGui::PushID(static_cast<int>(k));
        // An argument that the listener does not hold shows its default.
        const Json current = k < args.size() ? args[k] : DefaultOf(called->arguments[k]);
        if (auto changed = Value(called->arguments[k], nullptr, fmt::format("argument {}", k + 1), current)) {
          // Builds on what was already changed in this call, so an argument's edit does not undo a
          // new target.
          Json edited = out ? *out : l;
          Json newArgs = args;
          // Fills the gap before the index is written: with three arguments and one stored,
          // changing the third first adds defaults for the second and third, then sets the third.
          while (newArgs.size() < called->arguments.size())
            newArgs.push_back(DefaultOf(called->arguments[newArgs.size()]));
          newArgs[k] = *changed;
          edited["args"] = newArgs;
          out = edited;
        }
        ImGui::PopID();
      }
    }
    ImGui::TreePop();
    return out;
  }

  EditorState& state_;
  const SceneDocument& doc_;
  // Identifies the shown object in the merge key and in the first value of each request; the peers
  // carry ids of their own.
  Json id_;
  size_t component_;
  // Borrowed, not copied: the caller's vector has to outlive the drawer.
  const std::vector<Peer>& peers_;
};

// The component's field values as built: what the reader made of the file.
std::optional<Json> LiveValues(EditorState& state, const Json& id, size_t component, const ComponentType& type) {
  // Empty when the object was not built, has fewer components than the index, or has another type
  // in that place. The index comes from the file's list, so it is trusted for the live list only
  // after the type check.
  SceneObject* live = state.session->Live().Find(id);
  if (!live || component >= live->Components().size() || &live->Components()[component]->Type() != &type)
    return std::nullopt;
  return WriteRecord(type.layout, type.record(*live->Components()[component]), state.session->Live().Ids());
}

// The same component on every other selected object (SameComponentOn), as built; none unless all have it.
std::optional<std::vector<Peer>> FindPeers(EditorState& state, const Json& id, size_t component,
                                           const ComponentType& type) {
  // Keeps the order of the selection, because the places found below are matched to it by index.
  std::vector<Json> others;
  for (const Json& other : state.selection)
    if (other != id) others.push_back(other);
  const auto places = SameComponentOn(state.session->Document(), id, component, others);
  if (!places) return std::nullopt;
  std::vector<Peer> peers;
  for (size_t i = 0; i < others.size(); ++i) {
    // One object without built values calls off the whole set, so an edit does not reach some of
    // the selection while seeming to cover it.
    auto values = LiveValues(state, others[i], (*places)[i], type);
    if (!values) return std::nullopt;
    peers.push_back({others[i], (*places)[i], std::move(*values)});
  }
  return peers;
}

// FindPeers, worked out again only when the scene was built again or the
// selection changed, so a box over thousands of objects stays cheap to draw.
const std::optional<std::vector<Peer>>& PeersOf(EditorState& state, const Json& id, size_t component,
                                                const ComponentType& type) {
  // Holds the peers of one shown object, by component index. An empty result is stored too, so a
  // component that the others lack is not searched for again each frame.
  static struct {
    size_t builds = 0;
    std::set<Json> selection;
    Json shown;
    std::map<size_t, std::optional<std::vector<Peer>>> components;
  } cache;
  // Each of these can change what the peers hold: a build their values, the selection who they
  // are, and the shown object whom they are compared with.
  if (cache.builds != state.session->BuildCount() || cache.selection != state.selection || cache.shown != id) {
    cache.builds = state.session->BuildCount();
    cache.selection = state.selection;
    cache.shown = id;
    cache.components.clear();
  }
  // Returned by reference, which stays good while further components are added, since a map does
  // not move its entries; clearing the cache ends it.
  auto it = cache.components.find(component);
  if (it == cache.components.end())
    it = cache.components.emplace(component, FindPeers(state, id, component, type)).first;
  return it->second;
}

// Text typed into a field that is entered selects the old text first, so F2 and typing renames.
std::optional<Json> TextKey(const char* label, const Json& value, bool focus) {
  char buffer[512] = {};
  if (value.is_string()) value.get_ref<const std::string&>().copy(buffer, sizeof(buffer) - 1);
  // Acts on the next widget, so it has to stand before the input.
  if (focus) ImGui::SetKeyboardFocusHere();
  // Gives back the text at each change while typing; ObjectKeys gives those requests one key, so
  // they can be merged.
  if (ImGui::InputText(label, buffer, sizeof(buffer), ImGuiInputTextFlags_AutoSelectAll))
    return Json(std::string(buffer));
  return std::nullopt;
}

// Elements the file leaves out take the fallback, so an object without a scale shows 1, 1, 1. A
// change to one element gives back all three.
std::optional<Json> VectorKey(const char* label, const Json& value, float fallback, float speed) {
  float v[3] = {fallback, fallback, fallback};
  for (size_t i = 0; i < 3 && value.is_array() && i < value.size(); ++i) v[i] = value[i].get<float>();
  if (ImGui::DragFloat3(label, v, speed)) return Json(std::vector<float>(v, v + 3));
  return std::nullopt;
}

// Edits the keys of the document's entry, where the components below show values from the live
// scene. An absent key shows its default and is written just when its widget changes.
void ObjectKeys(EditorState& state, const Json& entry) {
  const SceneDocument& doc = state.session->Document();
  const Json id = entry["id"];
  // The widget is drawn while the arguments are worked out, before this body runs, so the check
  // for the end of an edit is about that very widget. The key, such as "12 position", groups the
  // changes of one edit.
  const auto set = [&](const char* key, std::optional<Json> value) {
    if (value)
      state.Request([&doc, id, key = std::string(key), v = *value] { return SetObjectKey(doc, id, key, v); },
                    fmt::format("{} {}", id.dump(), key));
    if (ImGui::IsItemDeactivated()) state.session->History().Seal();
  };
  set("name", TextKey("name", entry.value("name", Json("")), state.focusName));
  // Cleared after one use; left set, it would pull the keyboard back to the name each frame.
  state.focusName = false;
  set("tag", TextKey("tag", entry.value("tag", Json("")), false));
  bool active = entry.value("active", true);
  set("active", ImGui::Checkbox("active", &active) ? std::optional<Json>(active) : std::nullopt);
  ImGui::TextDisabled("id %s", id.dump().c_str());
  set("position", VectorKey("position", entry.value("position", Json()), 0.0f, 0.05f));
  set("rotation", VectorKey("rotation", entry.value("rotation", Json()), 0.0f, 0.5f));
  set("scale", VectorKey("scale", entry.value("scale", Json()), 1.0f, 0.02f));
}

// Several selected: their tag, active flag and pose edit all of them at once.
// A value they do not share shows as mixed ("-"); setting it sets it for all,
// and a pose's element sets only that element, each keeping its others.
void SeveralObjectKeys(EditorState& state, const std::vector<Json>& ids) {
  const SceneDocument& doc = state.session->Document();
  std::vector<const Json*> entries;
  // Ids the document does not have are left out here, and the count shown below is of those found.
  for (const Json& id : ids)
    if (auto place = doc.Find(id)) entries.push_back(&doc.Entry(*place));
  if (entries.empty()) return;
  ImGui::Text("%zu objects selected", entries.size());
  // Empty when the values differ. An absent key counts as its fallback, so an object without
  // "active" agrees with one that says true.
  const auto shared = [&](const char* key, const Json& fallback) -> std::optional<Json> {
    const Json first = entries[0]->value(key, fallback);
    for (const Json* e : entries)
      if (e->value(key, fallback) != first) return std::nullopt;
    return first;
  };
  // The element is part of the key, with -1 for the whole value: dragging x of the position gives
  // "several position 0", y gives "several position 1", and the two stay separate.
  const auto request = [&](const char* key, Json value, std::optional<size_t> element) {
    const std::string mergeKey = fmt::format("several {} {}", key, element ? static_cast<int>(*element) : -1);
    // Carries the ids and not the entry pointers, which hold just while the document stays as it
    // is.
    state.Request(
        [&doc, ids, key = std::string(key), value, element] { return SetObjectKeys(doc, ids, key, value, element); },
        mergeKey);
  };
  const auto seal = [&] {
    if (ImGui::IsItemDeactivated()) state.session->History().Seal();
  };
  {
    const auto tag = shared("tag", Json(""));
    // Left empty for tags that differ, so the hint shows; what is typed then replaces the tag on
    // each object.
    char buffer[512] = {};
    if (tag && tag->is_string()) tag->get_ref<const std::string&>().copy(buffer, sizeof(buffer) - 1);
    if (ImGui::InputTextWithHint("tag", tag ? "" : "(mixed)", buffer, sizeof(buffer)))
      request("tag", std::string(buffer), std::nullopt);
    seal();
  }
  {
    const auto active = shared("active", Json(true));
    // A mixed box starts from false, so the first click on it turns the objects on.
    bool on = active && active->is_boolean() && active->get<bool>();
    ImGui::PushItemFlag(ImGuiItemFlags_MixedValue, !active.has_value());
    if (ImGui::Checkbox("active", &on)) request("active", on, std::nullopt);
    ImGui::PopItemFlag();
  }
  // Three fields and the two gaps between them take the width of one ordinary item: at 200 wide
  // with gaps of 4, each gets (200 - 8) / 3 = 64.
  const float width = (ImGui::CalcItemWidth() - 2 * ImGui::GetStyle().ItemInnerSpacing.x) / 3;
  for (const auto& [key, fallback, speed] :
       {std::tuple{"position", 0.0f, 0.05f}, std::tuple{"rotation", 0.0f, 0.5f}, std::tuple{"scale", 1.0f, 0.02f}}) {
    ImGui::PushID(key);
    for (size_t i = 0; i < 3; ++i) {
      // A pose value that is not an array of exactly three counts as absent and reads as the
      // fallback: 0 for position and rotation, 1 for scale.
      const auto element = [&](const Json* e) {
        const Json v = e->value(key, Json());
        return v.is_array() && v.size() == 3 && v[i].is_number() ? v[i].get<float>() : fallback;
      };
      // A mixed element starts its drag from the first object's number, though a dash is shown.
      float value = element(entries[0]);
      const bool mixed =
          std::any_of(entries.begin(), entries.end(), [&](const Json* e) { return element(e) != value; });
      ImGui::PushID(static_cast<int>(i));
      ImGui::SetNextItemWidth(width);
      if (ImGui::DragFloat("##v", &value, speed, 0.0f, 0.0f, mixed ? "-" : "%.3f")) request(key, value, i);
      seal();
      ImGui::PopID();
      // Runs after the third field too, which puts the key's name on the same line as its label.
      ImGui::SameLine(0, ImGui::GetStyle().ItemInnerSpacing.x);
    }
    ImGui::TextUnformatted(key);
    ImGui::PopID();
  }
  ImGui::Separator();
}

void AddComponentButton(EditorState& state, const Json& id) {
  // The popup is opened and begun under the same name in the same id scope; ImGui finds it by
  // both.
  if (ImGui::Button("Add component")) ImGui::OpenPopup("add component");
  if (!ImGui::BeginPopup("add component")) return;
  // Kept from one opening to the next, so the last filter still applies. It is matched with case,
  // unlike the find box of the reference pickers.
  static char filter[128] = {};
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::InputTextWithHint("##filter", "type name", filter, sizeof(filter));
  std::vector<const ComponentType*> types = ComponentType::Registered();
  // The pointers are a copy of the registry's list, so sorting them by name leaves the registry's
  // own order alone.
  std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
  ImGui::BeginChild("types", {320, 300});
  for (const ComponentType* t : types) {
    if (filter[0] && t->name.find(filter) == std::string::npos) continue;
    if (ImGui::Selectable(t->name.c_str())) {
      const SceneDocument& doc = state.session->Document();
      state.Request([&doc, id, t] { return AddComponent(doc, id, *t); });
      ImGui::CloseCurrentPopup();
    }
  }
  ImGui::EndChild();
  ImGui::EndPopup();
}

}  // namespace

// Draws the keys from the document's entry, then a header for each listed component with its
// switch, its Remove button and its fields. The component's index in the file's list is what ties
// a header to the live component, the peers and the requests, so the loop must keep the file's
// order.
void DrawInspector(EditorState& state, const PanelArea& area) {
  ImGui::SetNextWindowPos({area.x, area.y});
  ImGui::SetNextWindowSize({area.width, area.height});
  ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  const SceneDocument& doc = state.session->Document();
  // Also empty when the selected id is no longer in the document, for instance after the object
  // was deleted.
  const auto place = state.selected.is_null() ? std::nullopt : doc.Find(state.selected);
  if (!place) {
    ImGui::TextDisabled("Nothing selected: click an object in the viewport or the hierarchy.");
    ImGui::End();
    return;
  }
  const Json& entry = doc.Entry(*place);
  const Json id = entry["id"];
  // A negative width stops the widgets 140 pixels short of the right edge, which leaves room for
  // their labels; it is popped near the end.
  ImGui::PushItemWidth(-140);
  if (state.selection.size() > 1) {
    SeveralObjectKeys(state, std::vector<Json>(state.selection.begin(), state.selection.end()));
    ImGui::TextDisabled("The last selected, %s; a component all of them have edits all:", ObjectLabel(doc, id).c_str());
  }
  ObjectKeys(state, entry);
  SceneObject* live = state.session->Live().Find(id);
  const Json components =
      entry.contains("components") && entry["components"].is_array() ? entry["components"] : Json::array();
  // Works on a copy of the list, taken before any button below asks for a change.
  for (size_t c = 0; c < components.size(); ++c) {
    const std::string typeName = components[c].value("type", std::string("?"));
    const ComponentType* type = ComponentType::Find(typeName);
    // An object may list the same type twice; the index keeps the widgets of the two apart.
    ImGui::PushID(static_cast<int>(c));
    // The header spans the whole width; allowing overlap lets the checkbox and button placed on it
    // get their clicks.
    const bool open =
        ImGui::CollapsingHeader(typeName.c_str(), ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 110);
    bool enabled = components[c].value("enabled", true);
    // Outside the test for open and type, so a component can be switched or removed while folded,
    // or when its type is not registered.
    if (ImGui::Checkbox("##enabled", &enabled))
      state.Request([&doc, id, c, enabled] { return SetComponentEnabled(doc, id, c, enabled); });
    ImGui::SameLine();
    if (ImGui::SmallButton("Remove")) state.Request([&doc, id, c] { return RemoveComponent(doc, id, c); });
    if (open && type) {
      bool captures = false;
      for (const auto& capture : VornexTemplate::Animations::AuthoringCaptures()) {
        if (capture.type != typeName) continue;
        // The capture goes into the request by copy, together with the object and index it is for.
        if (ImGui::Button(std::string(capture.menuName).c_str()))
          state.Request([&state, id, c, capture] {
            return Capture(state.session->Document(), state.session->Live(), id, c, capture);
          });
        ImGui::SameLine();
        captures = true;
      }
      // Each button leaves the cursor on its own line, so the row has to be ended before the
      // fields, and only if there was one.
      if (captures) ImGui::NewLine();
      // Without built values there is nothing to draw from, so the component keeps its header and
      // a line that says so.
      if (const auto values = LiveValues(state, id, c, *type)) {
        // Several selected that all have it: a change sets it on each, one step.
        static const std::optional<std::vector<Peer>> kAlone;
        // Both branches are lasting objects of one type, so this binds to the cache itself and
        // does not copy the peers each frame.
        const auto& peers = state.selection.size() > 1 ? PeersOf(state, id, c, *type) : kAlone;
        if (state.selection.size() > 1)
          ImGui::TextDisabled(peers ? "on all %zu selected" : "on this one alone (not all selected have it)",
                              state.selection.size());
        // Static because the drawer keeps a reference to it.
        static const std::vector<Peer> kNoPeers;
        FieldDrawer drawer(state, id, c, peers ? *peers : kNoPeers);
        for (const FieldInfo& field : type->layout.fields)
          drawer.Field(field, values->contains(field.name) ? (*values)[field.name] : Json(), {});
      } else {
        ImGui::TextDisabled("(not built: see the console)");
      }
    }
    ImGui::PopID();
  }
  // What the reader added for a listed component's needs, which the file does not list.
  if (live)
    for (size_t c = components.size(); c < live->Components().size(); ++c)
      ImGui::TextDisabled("%s (added because another component needs it; add it to edit it)",
                          live->Components()[c]->Type().name.c_str());
  // Matches the push above; the early return for an empty selection comes before that push, so the
  // stack balances either way.
  ImGui::PopItemWidth();
  ImGui::Separator();
  AddComponentButton(state, id);
  ImGui::End();
}

}  // namespace vx::editor
