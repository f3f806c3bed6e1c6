// The hierarchy: the document's objects as a tree (then its templates), with
// name, tag and whether each is active; a filter by name, tag or component
// type; click selects, shift + click adds or takes out; drag a row onto another to reparent it (onto the panel's foot:
// to the top); a row's menu creates, duplicates and deletes. Only the rows in view are drawn, so a course of thousands
// of pieces costs what the panel shows.
#include "editor/EditorState.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace vx::editor {

namespace {

using Json = nlohmann::json;

// One line of the tree. The entry points into the document's own list, so a row holds good only
// until that list changes; CachedRows compares the revision before handing rows out again.
struct Row {
  Json id;
  const Json* entry;
  int depth;
  bool hasChildren;
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The needle must already be in lower case, as Rows makes it: only the entry's texts are lowered
// here.
bool Matches(const Json& entry, const std::string& needle) {
  if (Lower(entry.value("name", std::string())).find(needle) != std::string::npos) return true;
  if (Lower(entry.value("tag", std::string())).find(needle) != std::string::npos) return true;
  if (entry.contains("components") && entry["components"].is_array())
    for (const Json& c : entry["components"])
      if (c.is_object() && Lower(c.value("type", std::string())).find(needle) != std::string::npos) return true;
  return false;
}

// The rows a section shows: the open parts of its tree, or every match of the filter.
std::vector<Row> Rows(const Json& list, const std::set<Json>& expanded, const std::string& search) {
  std::vector<Row> rows;
  // Matches are listed flat, at depth 0 and as leaves, so a hit shows even when the rows above it
  // are closed.
  if (!search.empty()) {
    const std::string needle = Lower(search);
    for (const Json& e : list)
      if (e.is_object() && Matches(e, needle)) rows.push_back({e["id"], &e, 0, false});
    return rows;
  }
  std::map<Json, std::vector<const Json*>> children;
  std::set<Json> ids;
  for (const Json& e : list)
    if (e.is_object()) ids.insert(e["id"]);
  std::vector<const Json*> roots;
  for (const Json& e : list) {
    if (!e.is_object()) continue;
    const Json parent = e.value("parent", Json());
    // A parent that is not in this list counts as none, so its children show at the top instead of
    // vanishing from the tree.
    if (parent.is_null() || !ids.count(parent))
      roots.push_back(&e);
    else
      children[parent].push_back(&e);
  }
  // Depth first, by hand: a deep chain must not deepen the stack.
  std::vector<std::pair<const Json*, int>> stack;
  // Pushed last to first, because the stack hands back the newest: roots A, B go on as B, A and
  // come off in the list's order.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    auto [e, depth] = stack.back();
    stack.pop_back();
    const Json& id = (*e)["id"];
    auto kids = children.find(id);
    const bool hasChildren = kids != children.end();
    rows.push_back({id, e, depth, hasChildren});
    // Children of a closed row are not visited, but the row still has hasChildren set, so it keeps
    // its arrow.
    if (hasChildren && expanded.count(id))
      for (auto it = kids->second.rbegin(); it != kids->second.rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
  return rows;
}

// The rows are worked out again only when the document, the open rows or the
// filter changed: a course of thousands of objects costs nothing per frame
// but the rows in view.
const std::vector<Row>& CachedRows(const SceneDocument& doc, const std::string& section, const Json& list,
                                   const std::set<Json>& expanded, const std::string& search) {
  struct Cache {
    const SceneDocument* doc = nullptr;
    uint64_t revision = 0;
    std::set<Json> expanded;
    std::string search;
    std::vector<Row> rows;
  };
  // One cache for each section, so that drawing the templates does not throw out the rows of the
  // objects within the same frame.
  static std::map<std::string, Cache> caches;
  Cache& c = caches[section];
  // The address is compared along with the revision, since two documents can stand at the same
  // revision number.
  if (c.doc != &doc || c.revision != doc.Revision() || c.search != search || c.expanded != expanded) {
    c = {&doc, doc.Revision(), expanded, search, Rows(list, expanded, search)};
  }
  return c.rows;
}

// Attaches to the item drawn last, so it has to be called while that is still the tree row.
// Requests take the id by copy and do not lean on the row.
void RowMenu(EditorState& state, const Row& row) {
  if (!ImGui::BeginPopupContextItem()) return;
  const SceneDocument& doc = state.session->Document();
  const Json id = row.id;
  if (ImGui::MenuItem("Create child")) {
    // Opens the row first, so that the new child is in view once the rows are worked out again.
    state.expanded.insert(id);
    state.Request([&doc, id] { return CreateObject(doc, id, "New object"); });
  }
  if (ImGui::MenuItem("Duplicate", "Ctrl+D")) state.Request([&doc, id] { return DuplicateObject(doc, id); });
  // An entry without a parent key is at the top already, and the click then asks for nothing.
  if (ImGui::MenuItem("Move to the top") && row.entry->contains("parent"))
    state.Request([&state, id] { return Reparent(state.session->Document(), state.session->Live(), id, nullptr); });
  if (doc.Find(id)->section == "objects") {
    if (ImGui::MenuItem("Make a template")) state.Request([&doc, id] { return MakeTemplate(doc, id); });
  } else if (!row.entry->contains("parent") && ImGui::MenuItem("Instantiate")) {
    state.Request([&doc, id] { return InstantiateTemplate(doc, id); });
  }
  if (ImGui::MenuItem("Delete", "Delete")) state.Request([&doc, id] { return DeleteObject(doc, id); });
  ImGui::EndPopup();
}

// Draws from a fixed list of rows: opening or closing one here changes state.expanded, and
// CachedRows takes that up at its next call.
void DrawRows(EditorState& state, const std::vector<Row>& rows) {
  // The clipper works out which rows are in view from one row height, so each row must stay a
  // single line.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(rows.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const Row& row = rows[static_cast<size_t>(i)];
      const Json& e = *row.entry;
      // Each tree node below has the same id, "row"; the index pushed here tells them apart, and
      // renaming an object does not change its widget's id.
      ImGui::PushID(i);
      const float indent = static_cast<float>(row.depth) * ImGui::GetStyle().IndentSpacing;
      if (indent > 0) ImGui::Indent(indent);
      ImGuiTreeNodeFlags flags =
          ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth | ImGuiTreeNodeFlags_NoTreePushOnOpen;
      if (!row.hasChildren) flags |= ImGuiTreeNodeFlags_Leaf;
      if (state.selection.count(row.id)) flags |= ImGuiTreeNodeFlags_Selected;
      const bool active = e.value("active", true);
      if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
      // state.expanded decides what is open, not ImGui's own memory of the node; the comparison
      // after the node is drawn carries a click on the arrow back into it.
      ImGui::SetNextItemOpen(state.expanded.count(row.id) > 0);
      std::string name = e.value("name", std::string());
      if (name.empty()) name = "(no name)";
      const bool open = ImGui::TreeNodeEx("row", flags, "%s", name.c_str());
      if (!active) ImGui::PopStyleColor();
      // A click that opened or closed the row through its arrow leaves the selection as it was.
      if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        if (ImGui::GetIO().KeyShift)
          ToggleSelected(state, row.id);
        else
          Select(state, row.id);
      }
      if (row.hasChildren && open != (state.expanded.count(row.id) > 0)) {
        if (open)
          state.expanded.insert(row.id);
        else
          state.expanded.erase(row.id);
      }
      if (ImGui::BeginDragDropSource()) {
        // The payload is the id as JSON text. ImGui keeps its own copy of the bytes, with no
        // closing zero of ours, so the receiver builds its string from DataSize.
        const std::string id = row.id.dump();
        ImGui::SetDragDropPayload(kObjectPayload, id.data(), id.size());
        ImGui::TextUnformatted(name.c_str());
        ImGui::EndDragDropSource();
      }
      if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kObjectPayload)) {
          const Json moved = Json::parse(std::string(static_cast<const char*>(p->Data), p->DataSize));
          const Json parent = row.id;
          state.Request([&state, moved, parent] {
            return Reparent(state.session->Document(), state.session->Live(), moved, parent);
          });
        }
        ImGui::EndDragDropTarget();
      }
      // Comes before the tag's label, which would otherwise be the last item and take the menu.
      RowMenu(state, row);
      if (e.contains("tag") && e["tag"].is_string() && !e["tag"].get<std::string>().empty()) {
        ImGui::SameLine();
        ImGui::TextDisabled("[%s]", e["tag"].get<std::string>().c_str());
      }
      if (indent > 0) ImGui::Unindent(indent);
      ImGui::PopID();
    }
  }
}

}  // namespace

void DrawHierarchy(EditorState& state, const PanelArea& area) {
  ImGui::SetNextWindowPos({area.x, area.y});
  ImGui::SetNextWindowSize({area.width, area.height});
  ImGui::Begin("Hierarchy", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  // Zeroed, and filled up to one byte short of its size, so the text is terminated. state.search
  // is written only when the user edits the box.
  char search[256] = {};
  state.search.copy(search, sizeof(search) - 1);
  ImGui::SetNextItemWidth(-1);
  if (ImGui::InputTextWithHint("##search", "name, tag or component type", search, sizeof(search)))
    state.search = search;
  const SceneDocument& doc = state.session->Document();
  if (ImGui::Button("Create object")) {
    // The new object goes under the selected one; the id is copied, so a later change of selection
    // does not redirect the request.
    const Json parent = state.selected;
    state.Request([&doc, parent] { return CreateObject(doc, parent, "New object"); });
  }
  ImGui::BeginChild("rows");
  for (const char* section : {"objects", "templates"}) {
    const Json& list = doc.Section(section);
    if (list.empty()) continue;
    // Both sections number their rows from 0; the section's name keeps their ids apart.
    ImGui::PushID(section);
    if (ImGui::CollapsingHeader(section[0] == 'o' ? "Objects" : "Templates", ImGuiTreeNodeFlags_DefaultOpen))
      DrawRows(state, CachedRows(doc, section, list, state.expanded, state.search));
    ImGui::PopID();
  }
  // The space below the rows takes a dropped row to the top.
  ImGui::Dummy({std::max(ImGui::GetContentRegionAvail().x, 1.0f), std::max(ImGui::GetContentRegionAvail().y, 20.0f)});
  // The target is the filler just drawn, at least 20 pixels high, so a list that fills the panel
  // still leaves a strip to drop on. A null parent means the top.
  if (ImGui::BeginDragDropTarget()) {
    if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kObjectPayload)) {
      const Json moved = Json::parse(std::string(static_cast<const char*>(p->Data), p->DataSize));
      state.Request(
          [&state, moved] { return Reparent(state.session->Document(), state.session->Live(), moved, nullptr); });
    }
    ImGui::EndDragDropTarget();
  }
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace vx::editor
