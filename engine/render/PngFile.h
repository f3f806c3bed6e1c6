#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vx {

// Writes 8-bit RGBA pixels (rows from the top) as a PNG file. False, with one
// error line naming the file, when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace vx
