#pragma once

namespace VornexTemplate::Basic {

// Registers the line core's component types by name for scene files.
void RegisterBasicComponents();

}  // namespace VornexTemplate::Basic
