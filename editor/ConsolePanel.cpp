// The console: what the session logged (refused edits and why, references a
// delete cleared, capture errors, errors of the scene as it builds), newest
// last, kept scrolled to the end while it grows.
#include "editor/EditorState.h"

#include <imgui.h>

namespace vx::editor {

void DrawConsole(EditorState& state, const PanelArea& area) {
  ImGui::SetNextWindowPos({area.x, area.y});
  ImGui::SetNextWindowSize({area.width, area.height});
  ImGui::Begin("Console", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  const auto& lines = state.session->Log();
  static size_t shown = 0;
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(lines.size()));
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
      ImGui::TextWrapped("%s", lines[static_cast<size_t>(i)].c_str());
  if (lines.size() != shown) {
    ImGui::SetScrollHereY(1.0f);
    shown = lines.size();
  }
  ImGui::End();
}

}  // namespace vx::editor
