// Component types for the scene and input harnesses: one field of every kind
// the reflection codecs read, records inside records, references and event
// lists, and operations with arguments.
#pragma once

namespace vx::fuzz {

void RegisterFuzzComponents();

}  // namespace vx::fuzz
