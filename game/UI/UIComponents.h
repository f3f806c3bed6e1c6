#pragma once

namespace VornexTemplate::UI {

// Registers the in-level screens, the menu and the settings components by name for scene files.
void RegisterUIComponents();

}  // namespace VornexTemplate::UI
