// Reading outside files safely: only regular files (a FIFO or a device would
// block the loader or never end), and never more than a stated size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vx {

// Empty when `file` is a regular file that can be opened for reading;
// otherwise why not ("not a regular file", "No such file or directory", ...).
// Opening never blocks, so it is safe on a FIFO.
std::string RegularFileProblem(const std::filesystem::path& file);

// The whole of a regular file of at most `maxBytes` bytes, or nothing with
// the reason in `error` (not a regular file, too large, the system's error).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string* error);

}  // namespace vx
