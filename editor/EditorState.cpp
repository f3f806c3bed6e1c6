#include "editor/EditorState.h"

namespace vx::editor {

void EditorState::Request(std::function<Edit()> make, std::string mergeKey) {
  requested_ = std::move(make);
  mergeKey_ = std::move(mergeKey);
}

bool EditorState::ApplyRequested() {
  if (!requested_) return false;
  auto make = std::move(requested_);
  requested_ = nullptr;
  const std::string key = std::move(mergeKey_);
  const std::string before = session->Document().Text();
  session->Apply([&] {
    Edit edit = make();
    edit.mergeKey = key;
    return edit;
  });
  return session->Document().Text() != before;
}

void Select(EditorState& state, const nlohmann::json& id) {
  state.selected = id;
  const SceneDocument& doc = state.session->Document();
  for (auto place = doc.Find(id); place;) {
    const nlohmann::json parent = doc.Entry(*place).value("parent", nlohmann::json());
    if (parent.is_null()) break;
    state.expanded.insert(parent);
    place = doc.Find(parent);
  }
}

}  // namespace vx::editor
