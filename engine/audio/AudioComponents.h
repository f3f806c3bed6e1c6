#pragma once

namespace vx {

// Registers the audio module's component types by name for scene files.
void RegisterAudioComponents();

}  // namespace vx
