// A private scratch folder for a harness, in memory where the system has it
// (/dev/shm: no disk writes, fsync is free), removed when the process ends.
#pragma once

#include <filesystem>

namespace vx::fuzz {

const std::filesystem::path& ScratchFolder();
// Writes `size` bytes to `file`, replacing it.
void WriteFile(const std::filesystem::path& file, const void* data, size_t size);

}  // namespace vx::fuzz
