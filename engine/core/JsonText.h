// Parsing JSON text that comes from outside (scene files, build lists, input
// scripts, command-line values). Nesting is capped where the text is parsed:
// copying, printing and reading JSON recurse once per level, so a file nested
// 100,000 deep would otherwise overflow the stack long after parsing.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vx {

// Deep enough for any file the game writes by hand or in code (scenes nest
// about eight levels), shallow enough for every recursive walk of the value.
constexpr int kMaxJsonDepth = 128;

// The deepest nesting of arrays and objects in `text` (strings skipped). Exact
// for well-formed text; cheap (one pass, no allocation).
int JsonNestingDepth(std::string_view text);

struct JsonTextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses `text`, or throws JsonTextError saying what is wrong and where:
// "malformed JSON: parse error at line 1, column 3: ...", "a number does not
// fit a double: ...", "JSON nested deeper than 128 levels". Never throws
// anything else for bad text.
nlohmann::json ParseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

// Reads a regular file of at most `maxBytes` and parses it as above. On
// failure returns nothing and sets `error` to "cannot read the WHAT: why" or
// the parse error; the caller puts the file's name in front.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, size_t maxBytes, std::string_view what,
                                           std::string* error);

}  // namespace vx
