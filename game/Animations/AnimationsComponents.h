#pragma once

namespace VornexTemplate::Animations {

// Registers the scripted scene animation components by name for scene files.
void RegisterAnimationsComponents();

}  // namespace VornexTemplate::Animations
