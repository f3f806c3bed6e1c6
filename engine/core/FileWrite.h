// Writing files safely, the counterpart of FileRead.h: every file the program
// writes (scenes, replays, reports, screenshots, the data folder's settings)
// goes through here. The bytes go to a temporary file beside the target,
// flushed and synced, which is then renamed over the target; only a regular
// file is ever replaced. A folder, link, device or FIFO at the path is
// refused, never written through or swapped for a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

// Empty when `file` may be written: nothing is there yet, or a regular file
// is; otherwise why not, to follow "cannot write FILE: " ("it is a folder",
// "it is a symbolic link ...", "it is a device", "it names a folder, not a
// file", "its folder DIR: No such file or directory").
std::string OutputFileProblem(const std::filesystem::path& file);

// Writes `bytes` as the whole of `file`, as above. Empty on success, else the
// reason (what is at the path, or the system's error: "No space left on
// device"); then the temporary file is gone and the target is as it was. A
// file replaced keeps its permissions; a new one gets 0666 less the umask.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Writes all of `bytes` to standard output, after what stdio holds for it:
// empty, or the system's reason ("No space left on device").
std::string WriteStandardOutput(std::string_view bytes);

// Flushes stdio's standard output: empty, or why it could not be written,
// then or by an earlier write.
std::string FlushStandardOutput();

}  // namespace vx
